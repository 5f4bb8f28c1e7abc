#pragma once
// Standard output and error as the command line's modes need them, before anything is written.
// On Windows the program is a window program, which gets no console of its own (none opens when it
// is started from the Start menu): started from a console it writes to that one, and standard output
// takes the bytes as they are (a log written to it keeps its LF line ends). Nothing to do on POSIX.
void PrepareStandardStreams();
