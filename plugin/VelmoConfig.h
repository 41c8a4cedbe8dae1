/*
 * Identity, channel layout and editor size limits for the build; PLUG_CHANNEL_IO lists two
 * configurations, which the AAX description pairs with its type codes in order.
 */
#pragma once

// Identity, I/O and editor geometry of the plug-in, defined once.
#define PLUG_NAME "Velmo"
#define PLUG_MFR "Tarnwell"
#define PLUG_VERSION_HEX 0x00050000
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
