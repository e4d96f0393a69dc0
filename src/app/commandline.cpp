/*
 * Supplies the German usage text that --help prints: starting the editor with files or projects,
 * the windowless --check and --update-includes modes, and the exit codes.
 */
#include "app/commandline.h"

QString CommandLineHelp()
{
    // The text is fixed at compile time and ends with a newline, so it can be written out
    // unchanged; exit code 1 covers faults in pages or a failed update, 2 covers unusable input.
    return QStringLiteral(
        "Aufruf:\n"
        "  tagloom [DATEI...]\n"
        "      Startet den Editor und öffnet die Dateien (Seiten, Projekte *.tlp).\n"
        "      Läuft Tagloom schon, übernimmt das laufende Fenster die Dateien.\n"
        "      Ohne Dateien wird das Standardprojekt geladen, falls eines eingestellt ist.\n"
        "  tagloom --check DATEI...\n"
        "      Prüft die Syntax der Seiten ohne Fenster und gibt je Befund eine Zeile\n"
        "      \"datei:zeile:spalte: Fehler: text\" (oder \"Warnung\") aus.\n"
        "  tagloom --update-includes PROJEKT.tlp\n"
        "      Aktualisiert die Includes in allen Seiten des Projekts ohne Fenster und\n"
        "      gibt je geänderter Seite eine Zeile und am Ende eine Zusammenfassung aus.\n"
        "  tagloom --help\n"
        "      Zeigt diese Hilfe.\n"
        "\n"
        "--check und --update-includes brauchen keine Anzeige und stören einen laufenden\n"
        "Editor nicht. Rückgabewert: 0 bei Erfolg, 1 bei Fehlern in den Seiten oder\n"
        "einer fehlgeschlagenen Aktualisierung, 2 bei unbrauchbarer Eingabe (fehlende\n"
        "oder unlesbare Datei, beschädigtes Projekt).\n");
}
