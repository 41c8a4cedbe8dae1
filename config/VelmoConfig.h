#pragma once

// Identity, I/O and editor geometry of the plug-in, defined once. The resource script includes
// this header too (its version block shows the same name, maker, version and file name), so
// everything above the RC_INVOKED guard stays plain preprocessor definitions.
#define PLUG_NAME "Velmo"
#define PLUG_MFR "Tarnwell"
#define PLUG_VERSION_MAJOR 5
#define PLUG_VERSION_MINOR 0
#define PLUG_VERSION_PATCH 0
#define PLUG_VERSION_HEX 0x00050000
#define PLUG_VERSION_STR "5.0.0"
// The module's file: module/CMakeLists.txt reads its name from this line, and velmo-host looks
// for it by this name.
#define PLUG_FILE_NAME "Velmo.aaxplugin"
#define PLUG_UNIQUE_ID iplug::MakeFourCC('V', 'L', 'M', '1')
#define PLUG_MFR_ID iplug::MakeFourCC('T', 'a', 'r', 'w')
#define PLUG_CHANNEL_IO "1-1 2-2"
#define PLUG_LATENCY 0
#define PLUG_TYPE 0
#define PLUG_WIDTH 793
#define PLUG_HEIGHT 295
#define PLUG_MIN_WIDTH 396
#define PLUG_MAX_WIDTH 1586
#define PLUG_MIN_HEIGHT 147
#define PLUG_MAX_HEIGHT 590
#define PLUG_FPS 60
#define AAX_EFFECT_ID "com.Tarnwell.aax.Velmo"

#ifndef RC_INVOKED
// The resource script writes the version as its three parts; they must spell the same number.
static_assert(PLUG_VERSION_HEX ==
                  ((PLUG_VERSION_MAJOR << 16) | (PLUG_VERSION_MINOR << 8) | PLUG_VERSION_PATCH),
              "PLUG_VERSION_HEX and its parts disagree");
#endif
