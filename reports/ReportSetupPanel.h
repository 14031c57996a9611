// Report logo set-up. ReportSettings is the last block of the settings record
// and is stored with it in appdata.dat: 664 bytes, packed, little-endian.
#ifndef ORVFMD_REPORTSETUPPANEL_H
#define ORVFMD_REPORTSETUPPANEL_H

#include <stddef.h>
#include <stdint.h>

#define REPORTSETUP_LOGO_FILENAME_SIZE 260
#define REPORTSETUP_RESERVED_SIZE 400
// The logo reports carry when no custom logo is chosen, in the program's folder.
#define REPORTSETUP_DEFAULT_LOGO_FILENAME "Orvane Logo.jpg"

#pragma pack(push, 1)

struct ReportSettings {
    int32_t iUseCustomLogo;                              // 0: non-zero uses the custom logo
    char acLogoFilename[REPORTSETUP_LOGO_FILENAME_SIZE]; // 4: bare file name in the per-user folder
    uint8_t abReserved[REPORTSETUP_RESERVED_SIZE];       // 264
};

#pragma pack(pop)

static_assert(sizeof(ReportSettings) == 664, "ReportSettings is 664 bytes");
static_assert(offsetof(ReportSettings, acLogoFilename) == 4, "logo file name at 4");
static_assert(offsetof(ReportSettings, abReserved) == 264, "reserved at 264");

// Defaults: no custom logo, empty file name.
#define REPORTSETUP_DEFAULT_USE_CUSTOM_LOGO 0

#endif
