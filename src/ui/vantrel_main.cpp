/*
 * Entry point: the process's exit code is RunVantrel's, unchanged.
 */
#include "ui/shell/startup.h"

int main(int argc, char** argv) { return vantrel::RunVantrel(argc, argv); }
