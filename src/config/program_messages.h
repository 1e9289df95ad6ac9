// The program's own messages: the entries of its catalogue, and a catalogue
// set up with them the way the main window has it.
#pragma once

#include <string>
#include <vector>

#include "config/msg_array.h"

namespace vb {

std::vector<std::string> ProgramMessageEntries();
void LoadProgramMessages(TMsgArray& catalogue);

}  // namespace vb
