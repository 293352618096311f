#!/usr/bin/env bash
# The include check passes on this checkout and catches each kind of wrong include planted in a
# small tree of its own.
set -euo pipefail
check="$1/scripts/check-includes"
"$check" "$1" >/dev/null || { echo "the checkout itself has wrong includes:"; "$check" "$1" || true; exit 1; }

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{engine/core,game/field,game/match,game/scenes,game/content,backends/sdl}

planted=(
  'engine/core/A.h|#include "game/field/Fruit.h"|engine/ never includes game/'
  'engine/core/A.h|#include <SDL2/SDL.h>|engine/ never includes <SDL2/SDL.h>'
  'game/field/A.cpp|#include "backends/gl/Gl.h"|game/ never includes backends/'
  'game/field/A.cpp|#include "game/scenes/GameScene.h"|game/field/ comes before game/scenes/'
  'game/field/A.cpp|#include <box2d/box2d.h>|game/ never includes <box2d/box2d.h>'
  'game/match/A.cpp|#include <nlohmann/json.hpp>|game/ never includes <nlohmann/json.hpp>'
  'game/nowhere/A.cpp|#include "game/field/Fruit.h"|game/nowhere/ is not in the folder order'
  'backends/sdl/A.cpp|#include "app/App.h"|backends/ never includes app/'
  'backends/gl/A.cpp|#include <SDL2/SDL.h>|backends/gl/ never includes <SDL2/SDL.h>'
)
allowed=(
  'game/scenes/A.cpp|#include "game/field/Fruit.h"'
  'game/field/A.cpp|#include "game/match/GameManager.h"'
  'game/match/A.cpp|#include "game/field/Fruit.h"'
  'game/content/A.cpp|#include <nlohmann/json.hpp>'
  'backends/sdl/A.cpp|#include <SDL2/SDL.h>'
)

for entry in "${allowed[@]}"; do
  IFS='|' read -r file text <<<"$entry"
  mkdir -p "$tree/$(dirname "$file")"
  echo "$text" >"$tree/$file"
  "$check" "$tree" >/dev/null 2>&1 || { echo "refused an allowed include: $file: $text"; exit 1; }
  rm "$tree/$file"
done

for entry in "${planted[@]}"; do
  IFS='|' read -r file text reason <<<"$entry"
  mkdir -p "$tree/$(dirname "$file")"
  printf '#pragma once\n%s\n' "$text" >"$tree/$file"
  if out=$("$check" "$tree" 2>/dev/null); then
    echo "let through: $file: $text"; exit 1
  fi
  case "$out" in
    "$file:2: $reason"*) ;;
    *) echo "for $file: $text expected '$file:2: $reason...', got: $out"; exit 1 ;;
  esac
  rm "$tree/$file"
done
