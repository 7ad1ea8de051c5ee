#!/usr/bin/env bash
# Writes the seed corpus of every fuzz target below OUT (OUT/<target>/), from
# the shipped data and the test fixtures: fuzz/seeds.sh OUT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
db="$root/data/GeneralPurpose/Database"
rm -rf "$out"

# seed TARGET FILE...: each file under a name that keeps its folder apart.
seed() {
  local target="$1"
  shift
  mkdir -p "$out/$target"
  for f in "$@"; do
    cp "$f" "$out/$target/$(basename "$(dirname "$f")")-$(basename "$f")"
  done
}

seed picture "$root"/data/bitmaps/*.bmp "$root"/tests/foundation/fixtures/bmp/*.bmp
seed rules "$root"/data/GeneralPurpose/Rules/*.txt
seed table "$db"/common/*.xml "$db"/family/*.xml "$db"/W_W/Servers.xml \
  "$root"/tests/catalog/fixtures/W_W/*/*.xml
seed menu "$db"/W_W/Menu.xml
seed settings "$root"/data/Settings/dorvex_ini.xml
seed messages "$root"/data/Messages/English.xml
seed persistence "$root"/tests/foundation/fixtures/xml/*.xml

# A catalog folder is one bundle of files, each opened by "==> path <==", the
# form tail prints: the whole sample catalog, and a small one of its racks,
# connectors and families whose menu still names every table.
mkdir -p "$out/catalog"
(cd "$db" && tail -n +1 TableList.xml common/*.xml family/*.xml W_W/*.xml) >"$out/catalog/sample"
small=(family/ComponentFamily.xml family/SpaceFamily.xml common/EmptySpaces.xml
  common/ConnectorTypes.xml common/Connectors.xml common/Racks.xml)
{
  printf '==> TableList.xml <==\n'
  grep -v -E '<Table name="(Cables|Adapters|CablesAssociated|AdaptersAssociated|CableQuantities|AdapterQuantities|Compartments|Servers|Storage|Network|Power|Console|Cards)\.xml"' \
    "$db/TableList.xml"
  (cd "$db" && tail -n +1 "${small[@]}" W_W/Menu.xml)
} >"$out/catalog/small"
