#pragma once

#include <QString>

// What "tagloom --help" prints: every option the program accepts on its
// command line, in German.
QString CommandLineHelp();
