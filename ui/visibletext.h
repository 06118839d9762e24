// Names as the window shows them: a file's name is outside input, and characters that move or
// hide text must not decide what a person reads.
#pragma once

#include <QString>

// `text` with every control character and every character that changes the direction of
// text made visible: C0 controls as their control pictures ("\n" as U+240A), DEL as U+2421,
// C1 controls, the line and paragraph separators and the directional marks, embeddings,
// overrides and isolates as "<U+202E>". Everything else, right-to-left script included, stays
// as it is. Only for showing: the path itself is kept exactly as it is.
QString VisibleText(const QString& text);
