// Limits of the object runtime, each guarding a walk or an allocation that
// script data could otherwise make unbounded.
#pragma once

#include <cstdint>

// Prototype chains are walked at most this far: a chain that is longer (or
// cyclic) ends there as if the last object had no prototype.
constexpr int32_t JS_PROTOTYPE_CHAIN_LIMIT = 100000;

// The most elements an Array may hold (4 GB of values would be 64 GB of
// slots); a larger length or index is refused with a RangeError.
constexpr int64_t JS_ARRAY_LENGTH_LIMIT = int64_t{1} << 26;

// The radix text of Number.prototype.toString: 1280 bytes with the
// terminator.
constexpr int32_t JS_RADIX_TEXT_BYTES = 1280;

// The fixed text buffer of text-pattern replacements.
constexpr int32_t JS_TEXT_BUFFER_BYTES = 32768;

// Nested runtime calls (getters, conversions, script functions called from
// native code) deeper than this throw a RangeError instead of exhausting
// the native stack.
constexpr int32_t JS_CALL_DEPTH_LIMIT = 400;

// Function.prototype.apply copies its argument list whole: a list longer
// than this is refused with a RangeError before anything is allocated.
constexpr int64_t JS_APPLY_ARGUMENT_LIMIT = int64_t{1} << 20;

// Regular expressions: the backtracking steps one match may take (a
// catastrophic pattern ends with an error instead of running for hours),
// the nesting of the interpreter's recursion when a pattern cannot be
// compiled to machine code (its frames are on the native stack), and the
// largest stack the compiled matcher may grow to.
constexpr int32_t JS_REGEXP_MATCH_LIMIT = 10000000;
constexpr int32_t JS_REGEXP_RECURSION_LIMIT = 4000;
constexpr int32_t JS_REGEXP_JIT_STACK_BYTES = 16 << 20;
