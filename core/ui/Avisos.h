#pragma once
#include <QString>

// How rule classes and free functions speak to the user: an information or error box, a yes/no or
// ok/cancel question, the loading window. They take a TAvisos& instead of reaching for the program's
// context; screens hand them TAvisos::Programa() (the program's boxes through MessageSink, under the
// application's title) and tests may hand a recorder of their own.
class TAvisos {
public:
    virtual ~TAvisos() = default;
    virtual void Aviso(const QString &texto) = 0;
    virtual void Erro(const QString &texto) = 0;
    virtual bool SimNao(const QString &texto) = 0;       // true for "Sim"
    virtual bool OkCancelar(const QString &texto) = 0;   // true for "OK"
    virtual void Carregando(const QString &texto) { (void)texto; }
    virtual void CarregandoFechar() {}

    // The program's own boxes.
    static TAvisos &Programa();
    // The caption of the program's boxes: the application's name, "Quorvane" when unnamed.
    static QString Titulo();
};
