/*
 * Holds the program's shared display texts as constant tables, plus two functions that read them
 * by index with a bounds check. The position of an entry is its meaning: enumerations and stored
 * codes serve as indexes, so inserting, removing or reordering a string changes what existing
 * numbers display. TEXT_Lookup does the checking and TEXT_ErrorMessage builds on it for status
 * codes. The header must stay included here, because its extern declarations give these const
 * tables external linkage, which C++ would otherwise make private to this source.
 */
#include "operation/TextStrings.h"

// The array size is explicit, so an extra string fails to compile, but a missing one compiles and
// leaves a null pointer at the end. The same holds for the other tables here.
const char *const apcTEXT_SurfaceCondition[SURFACE_CONDITION__COUNT] = {
    "-", "Good - No Visible Corrosion", "Light Surface Corrosion", "Moderate Surface Corrosion",
    "Heavy Corrosion"};

// Runs parallel to apcTEXT_SurfaceCondition: index 3 is "Moderate" here and "Moderate Surface
// Corrosion" there, so change both together.
const char *const apcTEXT_SurfaceConditionShort[SURFACE_CONDITION__COUNT] = {
    "-", "Good", "Light", "Moderate", "Heavy"};

// Entries go by position, not by flag value. SURFACE_PREP__GRINDING is 0x4 but its text is entry
// 3, so a flag or a combination of flags must be translated before it is used as an index.
const char *const apcTEXT_SurfacePreperation[TEXT_SURFACE_PREPERATION_COUNT] = {
    "Non", "Hammering", "Filing", "Grinding"};

const char *const apcTEXT_MemberType[MEMBER_TYPE__COUNT] = {
    "Horizontal", "Vertical", "Diagonal", "Horiz-Diagonal", "Vert-Diagonal"};

const char *const apcTEXT_MemberTypeShort[MEMBER_TYPE__COUNT] = {"HM", "VM", "DM", "HDM", "VDM"};

// Entries 4 and 5 contain a line break and take two lines; the short table below has single-line
// forms for the same indexes.
const char *const apcTEXT_FMDTestResult[TEXT_FMD_TEST_RESULT_COUNT] = {
    "Not Run", "Testing", "Dry", "Flooded", "Partially\r\nFlooded", "Flooded\r\nOverridden",
    "Aborted", "Obstructed"};

// Entry 5, "Flooded!", is the short form of the overridden result; the exclamation mark is all
// that separates it from entry 3.
const char *const apcTEXT_FMDTestResultShort[TEXT_FMD_TEST_RESULT_COUNT] = {
    "Not Run", "Testing", "Dry", "Flooded", "Partial", "Flooded!", "Aborted", "Obstr."};

const char *const apcTEXT_ResultTextbox[TEXT_RESULT_TEXTBOX_COUNT] = {
    "Cycle", "FLOODED", "PROBE LOST CONTACT", "SIGNAL NOISY", "TEST FAILED", "NOT FLOODED"};

const char *const apcTEXT_GainMode[GAIN_MODE__COUNT] = {"Gain Normal", "Gain Mid", "Gain High"};

const char *const apcTEXT_SystemStatusMessages[TEXT_SYSTEM_STATUS_COUNT] = {
    "Not Connected to Subsea Instrument",
    "Probe Position Sensor Calibration Required",
    "Calibrating Probe Position Sensor..",
    "System Test Required",
    "System Test in Progress",
    "System Test done on",
    "System Test Failed!"};

const char *const apcTEXT_CommsStatusMessages[TEXT_COMMS_STATUS_COUNT] = {
    "COM Port Opened - Waiting Data",
    "Connected to Subsea Instrument",
    "No data from Subsea Instrument!",
    "Disconnected from Subsea Instrument",
    "Serial Comms Error with Subsea Instrument!"};

// Adjacent literals without a comma join into one message. A comma lost between two entries would
// merge them and move every later message down by one index.
const char *const apcTEXT_StartTestMessages[TEXT_START_TEST_COUNT] = {
    "Test Member",
    "The Test Member Diameter has not been set or confirmed.\r\rSet the Member Details next to "
    "continue and begin the FMD Test.\r",
    "FMD System is Busy\rtry again later.",
    "The FMD Probe is not connected!\r\rCan not start FMD Test until a\rprobe is connected.",
    "The FMD Probe is not in contact with test member!\r\rCan not start FMD Test until the probe "
    "is pushed\ronto the test member surface and held.\r\rThe Contact indicator will turn green "
    "when the probe\ris in position."};

const char *const apcTEXT_PPSCMessages[TEXT_PPSC_COUNT] = {
    "Probe Position Sensor\rCalibration has been Completed.\r",
    "Probe Position Sensor\rCalibration has Failed!\r"};

// Entry 1 repeats entry 0 and adds that no test has ever been recorded, so one of the two is
// enough for a prompt.
const char *const apcTEXT_SystemTestMessages[TEXT_SYSTEM_TEST_MESSAGES_COUNT] = {
    "You must perform a successful System Test\rbefore FMD Testing can begin.\r",
    "You must perform a successful System Test\rbefore FMD Testing can begin.\r\rNo System Tests "
    "have ever been recorded on\rthis system."};

const char *const apcTEXT_SystemTestResult[TEXT_SYSTEM_TEST_RESULT_COUNT] = {
    "Not Run", "Passed", "Failed"};

// Indexed by SystemTestFailureReason, 0 to 10, which is also the number stored in the results
// file. Reason 8 (RINGDOWN) reads "Probe Ringdown exceeded the limit". A new reason needs a new
// entry and a larger count.
const char *const apcTEXT_SystemTestFailureReason[TEXT_SYSTEM_TEST_FAILURE_REASON_COUNT] = {
    "Non",
    "Timeout waiting from Reply from Subsea Instrument",
    "Excessive noise detected on Ultrasound signal",
    "Loss of Ultrasound signal during test",
    "Probe lost contact with surface during test",
    "Missing System Test Cycle Results",
    "The Gain Value was below the minimum limit",
    "The Gain Value was above the maximum limit",
    "Probe Ringdown exceeded the limit",
    "Signal was below the minimum limit",
    "Unknown Fault Occurred"};

const char *const apcTEXT_SystemTestStartInfo[TEXT_SYSTEM_TEST_START_INFO_COUNT] = {
    "The System Test checks the ultrasonic performance of the FMD System using the Test Pot.It "
    "ensures the system is capable of performing an FMD test and must be carried out before "
    "deployment in to water."};

const char *const apcTEXT_MenuTestMessages[TEXT_MENU_TEST_COUNT] = {
    "Not connected to Subsea Instrument!\r\rSystem must be connected to the\rSubsea Instrument to "
    "change the Test Setup.",
    "Member Size and Type has been set by the Work Plan."};

// The two empty entries hold places 0 and 1, so the first real message is number 2.
const char *const apcTEXT_MenuConfigMessages[TEXT_MENU_CONFIG_COUNT] = {
    "",
    "",
    "Not connected to Subsea Instrument!\r\rUnable to start System Test.",
    "Probe Position Sensor is not Calibrated!\r\rUnable to start System Test.",
    "There is no Probe connected\r\rUnable to start System Test.",
    "Not connected to Subsea Instrument!\r\rUnable to start calibration.",
    "There is no Probe connected\r\rUnable to start calibration.",
    "No System Test data!\r\rUnable to display settings.",
    "Disconnect before changing COM Port setup!",
    "Not connected to Subsea Instrument!\r\rCan't show System Test Result.",
    "Not connected to Subsea Instrument!\r\rCan't display System Status.",
    "Cannot change settings while a test in running!\r\rStop the test or wait until the test "
    "stops."};

// Entry 21 has no text of its own; it stays empty so 22 to 26 keep their numbers.
const char *const apcTEXT_ErrorMessages[FMD_ERR__COUNT] = {
    "Success",
    "Cancelled",
    "DMA Error",
    "Null Pointer",
    "Data Error",
    "RX Queue Error",
    "COM Port Error",
    "Serial Thread Error",
    "Gauge Type Error",
    "Queue Full",
    "Queue Empty",
    "Queue Error",
    "No RX Command",
    "Command Error",
    "Comms Mode Error",
    "List Empty",
    "List Error",
    "Survey Version Error",
    "Survey Size Error",
    "Survey Is Empty",
    "Survey File Error",
    "",
    "File Read Error",
    "File Write Error",
    "File Open Error",
    "File Seek Error",
    "Active X Error"};

// A single string rather than a table, so it is used directly and not through TEXT_LOOKUP.
const char *const pcTEXT_CommsSendToSubseaError =
    "Comms Error!\r\rFailed to send commands to the Subsea Unit.\rCheck the comms setup.\r";

const char *const gacTEXT_Instructions =
    "Probe Position Sensor Calibration calibrates the probe position sensor and must be carried "
    "out when a new ultrasonic probe assembly has been fitted or if the probe holder assembly has "
    "been dismantled or adjusted.\r\rInstructions;\r\r1. Check the probe is free to move when "
    "pushed in against the spring.\r\r2. Click Start Calibration\r\r3. Push the probe fully in "
    "against the spring and hold for about 1 second\r\r4. Release the probe so it returns to the "
    "out position.\r\r5. Check the calibration was successful.\r";

const char *TEXT_GetAppName(void)
{
    return "OrvFMD";
}

// Valid indexes run from 0 to count - 1: in a table of 3, index 2 gives the last entry and index 3
// gives fallback. The result points at the table's own text or is the caller's fallback, so it
// must not be freed. An empty entry comes back as an empty string, not as fallback.
const char *TEXT_Lookup(const char *const *table, size_t count, long index, const char *fallback)
{
    if (table == nullptr || index < 0 || (size_t)index >= count)
        return fallback;
    return table[index];
}

const char *TEXT_ErrorMessage(int code)
{
    // Widened to long before the sign is dropped, so code and -code share a text: 24 and -24 both
    // give "File Open Error". A code of 27 lies past the table and gives an empty string.
    long index = code < 0 ? -(long)code : (long)code;
    return TEXT_Lookup(apcTEXT_ErrorMessages, FMD_ERR__COUNT, index, "");
}
