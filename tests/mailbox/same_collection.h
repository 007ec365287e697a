#pragma once

class TMessagesCollection;

// Every field of every message, in the same order (gtest expectations).
void expectSameCollection(const TMessagesCollection& expected, const TMessagesCollection& actual);
