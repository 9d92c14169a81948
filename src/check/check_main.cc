/*
 * Passes the command line to runCheckProgram and returns its exit status.
 */
#include "check/check_driver.h"

int main(int argc, char** argv) { return gagwit::runCheckProgram(argc, argv); }
