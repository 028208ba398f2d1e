#pragma once
// The chat: a line said on the map reaches the others, unless it is one of
// the practice words, which the map answers instead.
