#pragma once
#include <QString>
#include <QStringList>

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

// Keeps the boxes a routine would show instead of showing them, for a caller that reports them its own way
// (inside a transaction, or on a row's failure line). Questions get the answer given when it is made.
class TAvisosGuardados : public TAvisos {
public:
    explicit TAvisosGuardados(bool resposta = false) : resposta_(resposta) {}
    void Aviso(const QString &texto) override { textos << texto; ultimo = texto; }
    void Erro(const QString &texto) override { textos << texto; ultimo = texto; erro = texto; }
    bool SimNao(const QString &) override { return resposta_; }
    bool OkCancelar(const QString &) override { return resposta_; }
    QStringList textos;   // every box, in order
    QString ultimo;       // the last box
    QString erro;         // the last error box

private:
    bool resposta_;
};
