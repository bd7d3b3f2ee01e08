<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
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
        <translation>Использование: signrow [--help | --version] [параметры Qt]

Показывает окно, в котором ряд целых чисел упорядочивается по знаку: сначала
положительные числа, затем нули, затем отрицательные, каждая группа в том порядке,
в каком её числа были введены.

  -h, --help   показать эту справку и выйти
  --version    показать версию и выйти

Принимаются стандартные параметры Qt, среди них -platform ИМЯ (xcb, wayland, ...),
-display X-ДИСПЛЕЙ, -style ИМЯ и -stylesheet ФАЙЛ. Параметры, меняющие заголовок,
положение, размер, значок или расположение элементов окна (-qwindowtitle,
-qwindowgeometry, -qwindowicon, -title, -geometry, -icon, -reverse), не принимаются:
всё это у окна неизменно.

Окну нужен дисплей: X-сервер, указанный в DISPLAY, или композитор Wayland, указанный
в WAYLAND_DISPLAY. Если доступны оба, окно открывается на X-сервере (XWayland): там
оно встаёт на отведённое ему место. QT_QPA_PLATFORM или -platform выбирают другую
платформу Qt. Клавиши и числа, которые принимает ячейка, описаны на странице
руководства signrow(1).

Меню, подсказки и то, что произносит программа чтения с экрана, — на языке локали
(LANGUAGE, LC_ALL, LC_MESSAGES, LANG): по-английски или по-русски.
</translation>
    </message>
    <message>
        <source>run it in a graphical session, or choose a Qt platform with QT_QPA_PLATFORM</source>
        <translation>запустите программу в графическом сеансе или выберите платформу Qt в QT_QPA_PLATFORM</translation>
    </message>
    <message>
        <source>neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>не заданы ни DISPLAY, ни WAYLAND_DISPLAY</translation>
    </message>
    <message>
        <source>signrow: cannot show the window on Wayland%1: Qt&apos;s Wayland platform plugin is not installed (Debian package qt6-wayland)</source>
        <translation>signrow: не удаётся показать окно в Wayland%1: не установлен модуль платформы Wayland для Qt (пакет Debian qt6-wayland)</translation>
    </message>
    <message>
        <source>signrow: cannot start the Qt platform %1 named by %2 (%3)</source>
        <translation>signrow: не удаётся запустить платформу Qt %1, заданную через %2 (%3)</translation>
    </message>
    <message>
        <source>signrow: no display to show the window on: %1; %2</source>
        <translation>signrow: нет дисплея, на котором можно показать окно: %1; %2</translation>
    </message>
    <message>
        <source>signrow: cannot connect to the display (%1); %2</source>
        <translation>signrow: не удаётся подключиться к дисплею (%1); %2</translation>
    </message>
    <message>
        <source>signrow: option &apos;%1&apos; needs a value (signrow --help lists the options)</source>
        <translation>signrow: для параметра «%1» нужно указать значение (список параметров: signrow --help)</translation>
    </message>
    <message>
        <source>signrow: option &apos;%1&apos; is not taken: the window&apos;s title, place, size, icon and layout are fixed (signrow --help lists the options)</source>
        <translation>signrow: параметр «%1» не принимается: заголовок, положение, размер, значок и расположение элементов окна неизменны (список параметров: signrow --help)</translation>
    </message>
    <message>
        <source>signrow: unexpected argument &apos;%1&apos; (signrow --help lists the options)</source>
        <translation>signrow: лишний аргумент «%1» (список параметров: signrow --help)</translation>
    </message>
    <message>
        <source>signrow: unknown option &apos;%1&apos; (signrow --help lists the options)</source>
        <translation>signrow: неизвестный параметр «%1» (список параметров: signrow --help)</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Not enough memory to finish the command.</source>
        <translation>Недостаточно памяти, чтобы завершить команду.</translation>
    </message>
</context>
<context>
    <name>TCellEditor</name>
    <message>
        <source>Not enough memory to change the cell&apos;s text.</source>
        <translation>Недостаточно памяти, чтобы изменить текст ячейки.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Input</source>
        <extracomment>The upper grid, where the row is typed: its name to a screen reader</extracomment>
        <translation>Ввод</translation>
    </message>
    <message>
        <source>Output</source>
        <extracomment>The lower grid, which shows the row arranged: its name to a screen reader</extracomment>
        <translation>Вывод</translation>
    </message>
    <message>
        <source>Not enough memory to add a column.</source>
        <translation>Недостаточно памяти, чтобы добавить столбец.</translation>
    </message>
    <message>
        <source>Not enough memory to remove a column.</source>
        <translation>Недостаточно памяти, чтобы убрать столбец.</translation>
    </message>
    <message>
        <source>Not enough memory to fill %1 with random numbers.</source>
        <translation>Недостаточно памяти, чтобы заполнить %1 случайными числами.</translation>
    </message>
    <message>
        <source>Not enough memory to arrange %1.</source>
        <translation>Недостаточно памяти, чтобы упорядочить %1.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln cell(s)</source>
        <translation>
            <numerusform>%Ln ячейку</numerusform>
            <numerusform>%Ln ячейки</numerusform>
            <numerusform>%Ln ячеек</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TLongTextEditor</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить действие</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить действие</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>В&amp;ставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Not enough memory to change the cell&apos;s text.</source>
        <translation>Недостаточно памяти, чтобы изменить текст ячейки.</translation>
    </message>
</context>
<context>
    <name>TStringGrid</name>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Изменение</translation>
    </message>
    <message numerus="yes">
        <source>
… (%n characters in all)</source>
        <extracomment>The end of a tooltip cut short: how many characters the cell holds</extracomment>
        <translation>
            <numerusform>
… (всего %n символ)</numerusform>
            <numerusform>
… (всего %n символа)</numerusform>
            <numerusform>
… (всего %n символов)</numerusform>
        </translation>
    </message>
    <message>
        <source>blank</source>
        <extracomment>What a screen reader says for an empty cell, as readers name one in the language</extracomment>
        <translation>пусто</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезание</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставка</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить действие</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить действие</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Вырезать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>В&amp;ставить</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Вы&amp;делить всё</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Not enough memory to edit this cell.</source>
        <translation>Недостаточно памяти, чтобы редактировать эту ячейку.</translation>
    </message>
    <message>
        <source>the cell</source>
        <translation>ячейку</translation>
    </message>
    <message>
        <source>Not enough memory to copy %1.</source>
        <translation>Недостаточно памяти, чтобы скопировать %1.</translation>
    </message>
    <message>
        <source>Not enough memory to cut %1.</source>
        <translation>Недостаточно памяти, чтобы вырезать %1.</translation>
    </message>
    <message>
        <source>Not enough memory to paste %1.</source>
        <translation>Недостаточно памяти, чтобы вставить %1.</translation>
    </message>
    <message>
        <source>Not enough memory to paste from the clipboard.</source>
        <translation>Недостаточно памяти, чтобы вставить из буфера обмена.</translation>
    </message>
    <message>
        <source>The program holding the clipboard did not answer. Nothing was pasted.</source>
        <translation>Программа, которой принадлежит буфер обмена, не ответила. Ничего не вставлено.</translation>
    </message>
    <message>
        <source>Not enough memory to keep this edit for undo. It stays in its cell, but no change made so far can be undone.</source>
        <translation>Недостаточно памяти, чтобы запомнить эту правку для отмены. Она остаётся в ячейке, но ни одно сделанное до сих пор изменение уже нельзя отменить.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln cell(s)</source>
        <translation>
            <numerusform>%Ln ячейку</numerusform>
            <numerusform>%Ln ячейки</numerusform>
            <numerusform>%Ln ячеек</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cells selected</source>
        <translation>
            <numerusform>Выделена %n ячейка</numerusform>
            <numerusform>Выделено %n ячейки</numerusform>
            <numerusform>Выделено %n ячеек</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TStringGridDelegate</name>
    <message>
        <source>Not enough memory to store the cell&apos;s text. The cell keeps the text it had.</source>
        <translation>Недостаточно памяти, чтобы сохранить текст ячейки. В ячейке остаётся прежний текст.</translation>
    </message>
</context>
</TS>
