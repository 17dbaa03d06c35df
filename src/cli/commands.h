/*
 * Declares the entry point, the help text and one handler per command-table entry. Every handler
 * has the CommandHandler shape: it takes the CliContext and the arguments after the command words,
 * and it returns an exit status such as kExitOk, kExitFailure or kExitUsage.
 */
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/command_table.h"

namespace vantrel {

// Runs the command line's command; returns the exit status.
int RunCommand(const CliOptions& options, std::ostream& out, std::ostream& err);

// The help text, every command and its --json output, from the command
// table.
std::string HelpText();

// Handlers. Each opens what it needs (store or device) itself.
int CmdDevices(CliContext& cli, const CommandArgs& args);
int CmdRead(CliContext& cli, const CommandArgs& args);
int CmdProfiles(CliContext& cli, const CommandArgs& args);
// Registered as "profile use ID" in the mouse group.
int CmdProfileUse(CliContext& cli, const CommandArgs& args);
// Registered as "profile export FILE" in the store group.
int CmdProfileExport(CliContext& cli, const CommandArgs& args);
int CmdProfileImport(CliContext& cli, const CommandArgs& args);
int CmdGet(CliContext& cli, const CommandArgs& args);
int CmdSet(CliContext& cli, const CommandArgs& args);
int CmdKeyList(CliContext& cli, const CommandArgs& args);
// Registered as "key set KEY_CODE KIND VALUE [VALUE2]"; its KIND argument gets key-kind
// completion.
int CmdKeySet(CliContext& cli, const CommandArgs& args);
int CmdKeyReset(CliContext& cli, const CommandArgs& args);
int CmdMacroList(CliContext& cli, const CommandArgs& args);
int CmdMacroShow(CliContext& cli, const CommandArgs& args);
int CmdMacroNew(CliContext& cli, const CommandArgs& args);
int CmdMacroAddRecord(CliContext& cli, const CommandArgs& args);
int CmdMacroAssign(CliContext& cli, const CommandArgs& args);
int CmdMacroExport(CliContext& cli, const CommandArgs& args);
int CmdMacroExportAll(CliContext& cli, const CommandArgs& args);
int CmdMacroImport(CliContext& cli, const CommandArgs& args);
int CmdMacroImportAll(CliContext& cli, const CommandArgs& args);
int CmdLight(CliContext& cli, const CommandArgs& args);
int CmdRestoreDefaults(CliContext& cli, const CommandArgs& args);
int CmdUpdateCheck(CliContext& cli, const CommandArgs& args);
int CmdUpdateFirmware(CliContext& cli, const CommandArgs& args);
// Registered as "watch", which prints the running window's signals until interrupted.
int CmdWatch(CliContext& cli, const CommandArgs& args);
int CmdAppList(CliContext& cli, const CommandArgs& args);
int CmdAppAdd(CliContext& cli, const CommandArgs& args);
int CmdAppRemove(CliContext& cli, const CommandArgs& args);

}  // namespace vantrel
