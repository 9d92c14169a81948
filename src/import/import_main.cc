/*
 * Hands the process's arguments to runImportProgram and exits with its status.
 */
#include "import/import_driver.h"

int main(int argc, char** argv) { return gagwit::runImportProgram(argc, argv); }
