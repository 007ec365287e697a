/*
 * Checks how RecipientList turns the text of a To field into addresses. A text without commas is
 * resolved as one recipient; with commas, each piece is trimmed, looked up among the aliases and
 * checked by itself. One bad piece makes the whole list invalid and empty, with error() naming the
 * piece.
 */
#include "compose/recipient_list.h"

#include "base/alias_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Addresses = std::vector<std::string>;

TEST(RecipientList, OnePieceResolvesAsOneRecipientText) {
    addAlias("ListTeam", "a@x.org, b@y.org");
    addAlias("List Blank ", "c@z.org");
    struct Case {
        const char* to;
        Addresses addresses;
    };
    // An alias that stands for two addresses gives one entry holding both, comma included.
    for (const Case& c : {Case{"bob@example.org", {"bob@example.org"}},
                          Case{"Bob Example <bob@example.org>", {"bob@example.org"}},
                          Case{"ListTeam", {"a@x.org, b@y.org"}}, Case{"List Blank ", {"c@z.org"}},
                          // one piece with two addresses: only the first "@" counts, as before
                          Case{"a@x.org b@y.org", {"a@x.org"}}}) {
        const RecipientList list(c.to);
        EXPECT_TRUE(list.valid()) << c.to;
        EXPECT_EQ(list.addresses(), c.addresses) << c.to;
    }
    // Without a comma there is no piece to point out, so the error is the short form.
    for (const char* bad : {"", "nobody", "a@b;x", "/tmp/x@y", "+f@x"}) {
        const RecipientList list(bad);
        EXPECT_FALSE(list.valid()) << bad;
        EXPECT_EQ(list.error(), "Invalid address.") << bad;
        EXPECT_TRUE(list.addresses().empty());
    }
}

TEST(RecipientList, PiecesSeparatedByCommasEachResolvedAndChecked) {
    addAlias("ListAnn", "ann@example.org");
    struct Case {
        const char* to;
        Addresses addresses;
    };
    for (const Case& c : {
             Case{"a@x.org,b@y.org", {"a@x.org", "b@y.org"}},
             Case{"  a@x.org ,\tBob <b@y.org>  ", {"a@x.org", "b@y.org"}},
             Case{"ListAnn, a@x.org", {"ann@example.org", "a@x.org"}},
             // several "@" in a piece: its words with an "@" each
             Case{"a@x.org b@y.org, Dan <d@z.org> e@w.org",
                  {"a@x.org", "b@y.org", "d@z.org", "e@w.org"}},
             // empty pieces are passed over
             Case{"a@x.org,", {"a@x.org"}},
             Case{",,a@x.org,,b@y.org", {"a@x.org", "b@y.org"}},
             Case{"a@x.org, a@x.org", {"a@x.org", "a@x.org"}},
         }) {
        const RecipientList list(c.to);
        EXPECT_TRUE(list.valid()) << c.to;
        EXPECT_EQ(list.addresses(), c.addresses) << c.to;
    }
    // The script gets the resolved addresses joined by single blanks, whatever the spacing around
    // the commas was.
    EXPECT_EQ(RecipientList("a@x.org, ListAnn,b@y.org").scriptText(),
              "a@x.org ann@example.org b@y.org");
}

TEST(RecipientList, TheFirstBadPieceIsNamed) {
    struct Case {
        const char* to;
        const char* error;
    };
    for (const Case& c : {Case{"a@x.org, nobody", "Invalid address: nobody"},
                          Case{"/tmp/x@y, a@x.org", "Invalid address: /tmp/x@y"},
                          Case{"a@x.org, b@y.org c@z;rm", "Invalid address: b@y.org c@z;rm"},
                          Case{"a@x.org,  -o@x  , b@@y", "Invalid address: -o@x"},
                          Case{",", "Invalid address."}, Case{" , ,", "Invalid address."}}) {
        const RecipientList list(c.to);
        EXPECT_FALSE(list.valid()) << c.to;
        EXPECT_EQ(list.error(), c.error) << c.to;
        EXPECT_TRUE(list.addresses().empty()) << c.to;
    }
}

} // namespace
