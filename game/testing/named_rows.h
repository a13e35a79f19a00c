// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// named_rows: a table's rows shown by their names, in test names and in gtest's messages.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace guessinggame {

// A row of a table of cases, with a name that says which.
template <class Row>
concept named_row = requires(const Row& row) {
    std::string_view(row.name);
};

// Shows a row as its name instead of its bytes. gtest finds it where the rows' namespace takes
// it in: `using guessinggame::PrintTo;` beside the rows.
template <class Row>
requires named_row<Row>
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Names each test of INSTANTIATE_TEST_SUITE_P after its row.
struct by_row_name {
    template <class Row>
    requires named_row<Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace guessinggame
