/*
 * Hands the command line to runProgram and returns its result as the exit status.
 */
#include "run/run_driver.h"

int main(int argc, char** argv) { return gagwit::runProgram(argc, argv); }
