#pragma once

class QsciScintilla;

// Attaches entry `index` of the highlighter table to the editor: HTML with its
// embedded scripts (JavaScript, VBScript, PHP, CSS), JavaScript, VBScript, CSS,
// Perl, PHP, XML, or plain text.
void AttachHighlighter(QsciScintilla *editor, int index);
