#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QMdiArea;

// Registry of the program's screens: each screen class registers a factory under its class name,
// so the main menu shows only screens that exist and opens them by name.
class Telas {
public:
    using Fabrica = std::function<QWidget *()>;
    static bool registra(const QString &classe, Fabrica f);
    static bool existe(const QString &classe);
    static QWidget *cria(const QString &classe);     // nullptr when not registered
    static QStringList classes();

    // The main window's MDI area, where screens opened without a modal loop live.
    static void setAreaMdi(QMdiArea *area);
    static QMdiArea *areaMdi();
};

// Registers a screen class with a default constructor: QV_REGISTRA_TELA(TfrmCadRegraNegocio)
#define QV_REGISTRA_TELA(Classe)                                                                      \
    static const bool qv_tela_registrada_##Classe =                                                   \
        Telas::registra(QStringLiteral(#Classe), [] { return static_cast<QWidget *>(new Classe()); })
