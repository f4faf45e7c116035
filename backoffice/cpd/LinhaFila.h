#pragma once
// One row of the back office's queue: the request's caption, id and status picture, and the 31 values
// the list carries for it (sub-items 0 to 12 are the visible columns after the first; the rest is data
// the attendance steps read). Every value is the text the list shows or carries.
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

namespace cpd {

struct TLinhaFila {
    int idSolicitacao = 0;
    int Status = 0;                       // 0 not attended, 1 attended, 2 in review, 3 rejected
    QString Caption;                      // "dd/MM/yyyy  hh:mm"

    QString dtAdesao;                     //  0: "    dd/MM/yyyy hh:mm" or " "
    QString dtAtendida;                   //  1: "dd/MM/yyyy hh:mm" or " "
    QString cdContrato;                   //  2
    QString nmFilialAdministrativa;       //  3
    QString nmFilial;                     //  4
    QString nmOperacao;                   //  5
    QString dsDetalhes;                   //  6
    QString nmFilialUsuarioSolicita;      //  7
    QString nmUsuarioSolicita;            //  8
    QString UsuarioAtende;                //  9
    QString flAte;                        // 10: "SIM" / "NÃO"
    QString AdesaoPaga;                   // 11: "dd/MM/yyyy", "N" or "I"
    QString PEAPaga;                      // 12: catch-up payment state "I", "N" or "S"
    QString VevevTelemarketingComercial;  // 13
    QString idPosVendaStatus;             // 14
    QString idContrato;                   // 15: or " "
    QString idOperacao;                   // 16
    QString idEmpresa;                    // 17
    QString idContratoVenda;              // 18
    QString QtdFaturaAtualizar;           // 19
    QString flSolicitacao;                // 20: "S" / "N"
    QString flMigracao;                   // 21
    QString flInclusao;                   // 22: "S" / "N"
    QString idFilial;                     // 23
    QString dtSolicitacao;                // 24: "dd/MM/yyyy hh:mm:ss"
    QString idUsuarioSolicita;            // 25: or " "
    QString qtOperacao;                   // 26
    QString idVenda;                      // 27
    QString flExigeBaixaEfetivacao;       // 28: "1" / "0"
    QString QtdEfetivacaoPaga;            // 29
    QString flAlteraPlano;                // 30: "True" / "False"

    static constexpr int QtdSubItens = 31;
    // The value of a sub-item by its index (empty outside 0..30).
    QString SubItem(int i) const;
    // A sub-item read as a whole number (0 when blank or not a number).
    int Inteiro(int i) const { return SubItem(i).trimmed().toInt(); }
    // Attended: the attendance date is not the single blank.
    bool Atendida() const { return dtAtendida != QLatin1String(" "); }
};

} // namespace cpd
