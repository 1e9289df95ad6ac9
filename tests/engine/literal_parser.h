// A slow, step-by-step rendering of the template parser, kept as the
// reference for the fast one: stage 1 and stage 4 run their patterns from the
// start of the text after every block, stage 4 finds children by walking the
// whole result list, and tags are hidden behind markers until stage 5.
// The markers are the single bytes 0x7F and 0x98, so templates given to it
// must not contain those.
#pragma once

#include <string>

#include "engine/parser_sentences.h"
#include "engine/synonym_source.h"

namespace vb::test {

TSentenceList LiteralParseTemplate(std::string& text, const TSynonymSource& synonyms);

}  // namespace vb::test
