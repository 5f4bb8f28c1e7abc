#pragma once
// Settings of Qt's own that the program makes for its platform before any Qt object exists.
//
// Windows (this mingw-w64 build of Qt): Qt's regular-expression JIT is off. Qt keeps a JIT stack for
// each thread that matches and frees it as the thread ends; when a thread Qt did not start (a
// std::thread, as the savers' and the file page's reader are) ends after matches, the process can
// crash inside Qt's PCRE2 JIT code (seen under wine with a few lines of Qt; whether Windows itself is
// spared is not known, and the code is this build's, not wine's). The program's expressions read
// headers and names, a few per file, where the interpreter costs nothing measurable.
// QT_ENABLE_REGEXP_JIT set by the user wins.
void SetQtRuntimeOptions();
