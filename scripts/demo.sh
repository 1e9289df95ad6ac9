#!/usr/bin/env bash
# Installs what is missing, builds Velbrook and runs it on the bundled demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
echo "== velbrook-cli spin data/demo/article.txt --synonyms data/demo/synonyms.txt --count 3"
build/velbrook-cli spin data/demo/article.txt --synonyms data/demo/synonyms.txt --count 3 --utf8
