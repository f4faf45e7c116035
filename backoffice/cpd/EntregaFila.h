#pragma once
// What the back office's queue hands to a request viewer when it opens it, and what the viewer gives
// back when it closes: the queue's filters and position, the request, and whether closing asks to record
// the request as attended.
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

} // namespace cpd
