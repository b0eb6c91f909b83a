// The speaker's tones through the page's Web Audio square wave (web_display.js).
#include "platform/pc/speaker_output.h"

extern "C" {
void web_tone(unsigned hertz);
void web_audio_rest();
int web_audio_running();
}

void OutputTone(unsigned hertz) { web_tone(hertz); }

bool OutputOpen() { return web_audio_running() != 0; }

void OutputClose() { web_audio_rest(); }

// The page's audio needs nothing given back: a silent output rests by itself.
void OutputRelease() {}
