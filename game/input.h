// input: reading the player's numbers exactly as the stream's formatted extraction does, faster.
#pragma once

#include <iosfwd>

// Each reads like `in >> value`: white space is skipped (flushing the tied stream first),
// the longest prefix of the number's form is taken, and what follows stays in the input.
// A read that finds no number, or one out of the type's range, sets failbit and returns false;
// reaching the end of input sets eofbit. value is set only on success.
[[nodiscard]] bool read_int(std::istream& in, int& value);
[[nodiscard]] bool read_money(std::istream& in, double& value);
