<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Startup</name>
    <message>
        <source>Usage: signrow [--help | --version] [Qt options]

Shows a window that arranges a row of whole numbers by sign: the positive numbers first,
then the zeros, then the negative numbers, each group in the order it was entered.

  -h, --help   print this help and exit
  --version    print the version and exit

Qt&apos;s standard options are taken, among them -platform NAME (xcb, wayland, ...),
-display X-DISPLAY, -style NAME and -stylesheet FILE. Those that would change the window&apos;s
fixed title, place, size, icon or layout (-qwindowtitle, -qwindowgeometry, -qwindowicon,
-title, -geometry, -icon, -reverse) are refused.

The window needs a display: an X server named by DISPLAY, or a Wayland compositor named by
WAYLAND_DISPLAY. Where both are at hand it shows on the X server (XWayland), where its
designed place holds; QT_QPA_PLATFORM or -platform chooses another Qt platform. The manual
page signrow(1) lists the keys and the numbers a cell accepts.

Menus, tooltips and what a screen reader hears are in the language of the locale
(LANGUAGE, LC_ALL, LC_MESSAGES, LANG): English or Russian.
</source>
        <translation>Usage: signrow [--help | --version] [Qt options]

Shows a window that arranges a row of whole numbers by sign: the positive numbers first,
then the zeros, then the negative numbers, each group in the order it was entered.

  -h, --help   print this help and exit
  --version    print the version and exit

Qt&apos;s standard options are taken, among them -platform NAME (xcb, wayland, ...),
-display X-DISPLAY, -style NAME and -stylesheet FILE. Those that would change the window&apos;s
fixed title, place, size, icon or layout (-qwindowtitle, -qwindowgeometry, -qwindowicon,
-title, -geometry, -icon, -reverse) are refused.

The window needs a display: an X server named by DISPLAY, or a Wayland compositor named by
WAYLAND_DISPLAY. Where both are at hand it shows on the X server (XWayland), where its
designed place holds; QT_QPA_PLATFORM or -platform chooses another Qt platform. The manual
page signrow(1) lists the keys and the numbers a cell accepts.

Menus, tooltips and what a screen reader hears are in the language of the locale
(LANGUAGE, LC_ALL, LC_MESSAGES, LANG): English or Russian.
</translation>
    </message>
    <message>
        <source>run it in a graphical session, or choose a Qt platform with QT_QPA_PLATFORM</source>
        <translation>run it in a graphical session, or choose a Qt platform with QT_QPA_PLATFORM</translation>
    </message>
    <message>
        <source>neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>neither DISPLAY nor WAYLAND_DISPLAY is set</translation>
    </message>
    <message>
        <source>signrow: cannot show the window on Wayland%1: Qt&apos;s Wayland platform plugin is not installed (Debian package qt6-wayland)</source>
        <translation>signrow: cannot show the window on Wayland%1: Qt&apos;s Wayland platform plugin is not installed (Debian package qt6-wayland)</translation>
    </message>
    <message>
        <source>signrow: cannot start the Qt platform %1 named by %2 (%3)</source>
        <translation>signrow: cannot start the Qt platform %1 named by %2 (%3)</translation>
    </message>
    <message>
        <source>signrow: no display to show the window on: %1; %2</source>
        <translation>signrow: no display to show the window on: %1; %2</translation>
    </message>
    <message>
        <source>signrow: cannot connect to the display (%1); %2</source>
        <translation>signrow: cannot connect to the display (%1); %2</translation>
    </message>
    <message>
        <source>signrow: option &apos;%1&apos; needs a value (signrow --help lists the options)</source>
        <translation>signrow: option &apos;%1&apos; needs a value (signrow --help lists the options)</translation>
    </message>
    <message>
        <source>signrow: option &apos;%1&apos; is not taken: the window&apos;s title, place, size, icon and layout are fixed (signrow --help lists the options)</source>
        <translation>signrow: option &apos;%1&apos; is not taken: the window&apos;s title, place, size, icon and layout are fixed (signrow --help lists the options)</translation>
    </message>
    <message>
        <source>signrow: unexpected argument &apos;%1&apos; (signrow --help lists the options)</source>
        <translation>signrow: unexpected argument &apos;%1&apos; (signrow --help lists the options)</translation>
    </message>
    <message>
        <source>signrow: unknown option &apos;%1&apos; (signrow --help lists the options)</source>
        <translation>signrow: unknown option &apos;%1&apos; (signrow --help lists the options)</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Not enough memory to finish the command.</source>
        <translation>Not enough memory to finish the command.</translation>
    </message>
</context>
<context>
    <name>TCellEditor</name>
    <message>
        <source>Not enough memory to change the cell&apos;s text.</source>
        <translation>Not enough memory to change the cell&apos;s text.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Input</source>
        <extracomment>The upper grid, where the row is typed: its name to a screen reader</extracomment>
        <translation>Input</translation>
    </message>
    <message>
        <source>Output</source>
        <extracomment>The lower grid, which shows the row arranged: its name to a screen reader</extracomment>
        <translation>Output</translation>
    </message>
    <message>
        <source>Not enough memory to add a column.</source>
        <translation>Not enough memory to add a column.</translation>
    </message>
    <message>
        <source>Not enough memory to remove a column.</source>
        <translation>Not enough memory to remove a column.</translation>
    </message>
    <message>
        <source>Not enough memory to fill %1 with random numbers.</source>
        <translation>Not enough memory to fill %1 with random numbers.</translation>
    </message>
    <message>
        <source>Not enough memory to arrange %1.</source>
        <translation>Not enough memory to arrange %1.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln cell(s)</source>
        <translation>
            <numerusform>%Ln cell</numerusform>
            <numerusform>%Ln cells</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TLongTextEditor</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Not enough memory to change the cell&apos;s text.</source>
        <translation>Not enough memory to change the cell&apos;s text.</translation>
    </message>
</context>
<context>
    <name>TStringGrid</name>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message numerus="yes">
        <source>
… (%n characters in all)</source>
        <extracomment>The end of a tooltip cut short: how many characters the cell holds</extracomment>
        <translation>
            <numerusform>
… (%n character in all)</numerusform>
            <numerusform>
… (%n characters in all)</numerusform>
        </translation>
    </message>
    <message>
        <source>blank</source>
        <extracomment>What a screen reader says for an empty cell, as readers name one in the language</extracomment>
        <translation>blank</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Not enough memory to edit this cell.</source>
        <translation>Not enough memory to edit this cell.</translation>
    </message>
    <message>
        <source>the cell</source>
        <translation>the cell</translation>
    </message>
    <message>
        <source>Not enough memory to copy %1.</source>
        <translation>Not enough memory to copy %1.</translation>
    </message>
    <message>
        <source>Not enough memory to cut %1.</source>
        <translation>Not enough memory to cut %1.</translation>
    </message>
    <message>
        <source>Not enough memory to paste %1.</source>
        <translation>Not enough memory to paste %1.</translation>
    </message>
    <message>
        <source>Not enough memory to paste from the clipboard.</source>
        <translation>Not enough memory to paste from the clipboard.</translation>
    </message>
    <message>
        <source>The program holding the clipboard did not answer. Nothing was pasted.</source>
        <translation>The program holding the clipboard did not answer. Nothing was pasted.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this edit for undo. It stays in its cell, but no change made so far can be undone.</source>
        <translation>Not enough memory to keep this edit for undo. It stays in its cell, but no change made so far can be undone.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln cell(s)</source>
        <translation>
            <numerusform>%Ln cell</numerusform>
            <numerusform>%Ln cells</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cells selected</source>
        <translation>
            <numerusform>%n cell selected</numerusform>
            <numerusform>%n cells selected</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TStringGridDelegate</name>
    <message>
        <source>Not enough memory to store the cell&apos;s text. The cell keeps the text it had.</source>
        <translation>Not enough memory to store the cell&apos;s text. The cell keeps the text it had.</translation>
    </message>
</context>
</TS>
