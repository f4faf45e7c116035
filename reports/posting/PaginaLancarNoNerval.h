#pragma once
// Page 1 of the unified cash screen: the proposed postings to Nerval of the screen's filters, their two
// totals, the posting date and "Lançar". A line's image: none complete, 0 missing something, 1 posting,
// 2 posted.
#include "reports/posting/LancamentoNerval.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAvisos;
class TfrmEditarLancamentoNoNerval;

class TPaginaLancarNoNerval : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaLancarNoNerval(QWidget *parent = nullptr);

    QLabel *lblLancarNoNerval, *lblFilialUsuario, *lblRegistroEspecie, *lblRegistroOutros;
    QTreeWidget *lsvNerval;
    QLineEdit *edtDtLancamento;
    QPushButton *btnLancar;

    lancamento::TLancamentoCaixaNerval Lancamento;

    // Builds the proposed postings of the sections' filters; the posting date defaults to the period's end.
    // A day the branch cannot post (not released, already posted, competence, closing, future) is refused
    // first, with the error icon, and nothing is built: false.
    bool Visualiza(const caixa::TSecoesCaixa &secoes, const QString &dtFim, const QString &nmFilialUsuario);
    // Rebuilds the list from the proposed postings, with their images.
    void MostraLinhas();
    void MarcaLancamentos();
    // Checks every line; the first incomplete one gets the message, the selection and the focus.
    bool ValidaLancamentos();
    // The posting date's checks, the server's included: the message (error icon) and false on the first
    // refusal.
    bool ValidaData(const QString &textoData);
    void btnLancarClick();
    // Edits the selected line in "Editar Lançamento no Nerval" (105115002 granted and not denied).
    void lsvNervalDblClick();
    bool PodeEditar = false;
    // Shows the edit dialog modally; 1 is OK. Tests answer here.
    static std::function<int(TfrmEditarLancamentoNoNerval &)> &MostraDialogo();

    // The images of the lines (-1 none), for tests.
    int Imagem(int linha) const;
    // Where the messages and the confirmation go; the program's by default.
    TAvisos *Avisos = nullptr;

private:
    void MostraLinha(int i);
    TAvisos &avisos();
};
