#include "link/RxMessageHandler.h"

#include <gtest/gtest.h>
#include <string.h>

TEST(RxMessageHandler, StatusFlagReadsBitsOfTheFortyBitField)
{
    StatusMessage status;
    memset(&status, 0, sizeof status);
    status.aucStatusFlags[0] = 0x86; // flags 1, 2, 7
    status.aucStatusFlags[2] = 0x01; // flag 16
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__BIT0), 0);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__PROBE_CONNECTED), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__PROBE_CONTACT), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__BUSY), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__PPS_NOT_CALIBRATED), 0);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, STATUS_FLAG__EXTENDED_RANGE), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&status, 40), 0);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(nullptr, 1), 0);
}
