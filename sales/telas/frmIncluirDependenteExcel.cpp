/*
 * Lets the user pick a workbook, lists its dependants and inserts them into the sale set in
 * idVenda. Choosing a file fills m_linhas through the importer, and saving hands the same list
 * back, so each row's status and inserted mark are written in place. The list on screen is only a
 * picture of m_linhas and is rebuilt after every read or save. idVenda must be set before saving.
 */
#include "sales/telas/frmIncluirDependenteExcel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Local.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/PecasDialogo.h"

TfrmIncluirDependenteExcel::TfrmIncluirDependenteExcel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIncluirDependenteExcel"));
    setWindowTitle(QStringLiteral("Importação Dependentes Excel"));
    auto *l = new QVBoxLayout(this);
    auto *arq = new QHBoxLayout;
    edtArquivo = new QLineEdit(this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setReadOnly(true);
    btnArquivo = new QPushButton(QStringLiteral("..."), this);
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    arq->addWidget(edtArquivo);
    arq->addWidget(btnArquivo);
    l->addLayout(arq);
    lvDependentes = ui::ListaSomenteLeitura(this, "lvDependentes",
                                            {QStringLiteral("Status"), QStringLiteral("Nome*"), QStringLiteral("Nascimento*"),
                                             QStringLiteral("Gênero*"), QStringLiteral("RG*"), QStringLiteral("CPF*"),
                                             QStringLiteral("Fone SMS"), QStringLiteral("Parentesco*"),
                                             QStringLiteral("CPF Dependente Superior")});
    l->addWidget(lvDependentes);
    l->addLayout(LinhaDeFecho(this,
                              {{QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), 0, &btnSalvar, [this] { btnSalvarClick(); }},
                               {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { reject(); }}},
                              true));
    // Held as a replaceable function so the dialog can be driven without a real file window; the
    // button handler calls whatever is stored here, and an unset function counts as a cancelled
    // choice.
    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo de retorno"), QString(),
                                            QStringLiteral("Todos os arquivos (*.xlsx*);;Excel (*.xlsx)"));
    };
    connect(btnArquivo, &QPushButton::clicked, this, [this] { edtArquivoRightButtonClick(); });
}

void TfrmIncluirDependenteExcel::edtArquivoRightButtonClick()
{
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QString();
    edtArquivo->setText(arquivo);
    if (arquivo.isEmpty())
        return;
    QString msg;
    if (!venda::TImportaDependentes::Le(arquivo, m_linhas, &msg))
        Local->MSG_OK(msg);
    // Runs after a failed read too; the reader appends rows only once all its headers pass, so a
    // failure lists what was there before.
    Lista();
}

void TfrmIncluirDependenteExcel::Lista()
{
    lvDependentes->clear();
    for (const venda::LinhaDependenteExcel &l : m_linhas) {
        auto *it = new QTreeWidgetItem(lvDependentes);
        it->setText(0, l.status);
        // Column 0 holds the status, so cell 0 (the name) goes to column 1 and cell 7 (the
        // superior's CPF) to column 8.
        for (int c = 0; c < l.celulas.size(); ++c)
            it->setText(c + 1, l.celulas[c]);
        it->setData(0, Qt::UserRole, l.incluida ? 1 : 0);
    }
}

void TfrmIncluirDependenteExcel::btnSalvarClick()
{
    if (m_linhas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Não Itens a Salvar"));
        edtArquivo->setFocus();
        return;
    }
    const int erros = venda::TImportaDependentes(*Local).Salva(idVenda, m_linhas);
    // Rebuilt before the messages, so the per-row statuses are already visible behind them.
    Lista();
    if (erros > 0) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO\nHouve %1 Dependentes que deram erro ao Incluir, faça a devida correção e importe novamente!")
                          .arg(erros));
        // The dialog stays open with the refused rows on show. Rows that did go in carry their
        // mark and are skipped by another save.
        return;
    }
    Local->MSG_OK(QStringLiteral("Dependentes Incluido com Sucesso"));
    accept();
}
