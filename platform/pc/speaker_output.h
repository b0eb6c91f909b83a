#pragma once
// The host's sound output behind the speaker, one per build: SDL audio in the
// window build (displays/sdl), Web Audio in the page (displays/web).

// Plays a square wave of this frequency from now on; 0 is silence. A tone opens
// the output when it is closed, its wave from the start.
void OutputTone(unsigned hertz);
// Whether the output is open (and so may cost wake-ups).
bool OutputOpen();
// Closes the output after a silence; the next tone opens it again.
void OutputClose();
// Audio was turned off: gives the output and what it stands on back to the host.
void OutputRelease();
