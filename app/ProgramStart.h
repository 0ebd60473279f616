#pragma once
// The program body: single-instance guard, application set-up, main window,
// message loop. Returns the process exit code.
int RunPlakato8(int argc, char **argv);

class QTranslator;

// What the program sets on its application object before the first window:
// names, font substitutions, barcode kinds and Qt's own Korean texts.
void PrepareApplication();

// Qt's own texts (the file dialogs, standard buttons, context menus) in Korean,
// from the translations the Qt packages install. The translator belongs to the
// application; deleting it takes the texts back. Null when none was found.
QTranslator *InstallQtTranslations();
