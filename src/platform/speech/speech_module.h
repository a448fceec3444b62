#pragma once

#include "voice.h"

// The speech module (lumieno_speech.so beside the executable) holds the voice
// of the desktop: speech-dispatcher, and MeCab with its dictionary for the
// reading. It is loaded the first time reading aloud is turned on, so that a
// reader who never turns it on loads neither. Its one entry point makes the
// voice, which starts connecting at once and says nothing until asked.
extern "C" lumieno::Voice* lumieno_create_voice();
using LumienoCreateVoice = lumieno::Voice* (*)();
