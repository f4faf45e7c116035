#pragma once
// What the back office's queue hands to a request viewer when it opens it, and what the viewer gives
// back when it closes: the queue's filters and position, the request, and whether closing asks to record
// the request as attended; and the queue as a closing viewer reaches it.
#include <QString>

namespace cpd {

struct TEntregaFila {
    int idSolicitacao = 0;
    int param1 = 0;                     // item index of the regional combo
    int param2 = 0;                     // item index of the branch combo
    int param3 = 0;                     // item index of the "Filtrar por" combo
    int rdbChecked = 0;                 // item index of the request-kind group
    QString Filtro1;                    // first date (or contract number) edit
    QString Filtro2;                    // second date edit
    bool FiltroAdesaoMarcado = false;   // the adhesion filter's check box
    QString FiltroAdesao;               // adhesion from
    QString FiltroAdesao2;              // adhesion to
    int JLeft = 0;
    int JTop = 0;
    bool ReMarcaAtendidaSolicitacao = false;
    bool flGerenciamentoDeDocumento = false;
};

// The queue a viewer gives its request back to when it closes. The queue implements it and hands the way
// to reach one (the last open queue, or a new one) to the viewer with the request, so that a viewer never
// knows the queue's window.
class TFilaDoVisor {
public:
    // Takes the request `e.idSolicitacao` back: restores the filters and position the viewer carried,
    // keeps the attendance time (`tempo`, when not null), reloads on the request, asks whether to record
    // it as attended when `e.ReMarcaAtendidaSolicitacao` (saying so when it left the list), releases its
    // mark and reloads the whole filter.
    virtual void RecebeDeVolta(const TEntregaFila &e, const QString &tempo) = 0;

protected:
    ~TFilaDoVisor() = default;
};

} // namespace cpd
