/*
 * Reads an Excel sheet of CPFs, or of CPFs with values and dates, shows it in a grid and writes it
 * to the database. One base class does both imports, and m_emprestimos picks the texts, the
 * reader, the preparation and the writer; the two derived classes set that flag and their tags.
 * Choosing a file fills leitura and enables Exportar if the reading allows it. Exportar works from
 * that stored reading, not from the grid or the file, and is disabled again after a successful
 * write.
 */
#include "counterline/telas/frmImportaConsignado.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/office/LeitorXlsx.h"
#include "core/ui/Tag.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

QV_REGISTRA_TELA(TfrmImportaConsignado);
QV_REGISTRA_TELA(TfrmImportaEmprestimo);

using namespace consignado;

namespace {

const QString kFimDoTexto = QStringLiteral("Caso ambos estejam como citado acima ocorrerá tudo 'OK' na exportação, caso "
                                           "contrário acontecera erros no processos.");

} // namespace

TfrmImportaConsignadoPai::TfrmImportaConsignadoPai(bool emprestimos, QWidget *parent)
    : TfrmSimples(parent), m_emprestimos(emprestimos)
{
    // The layout is kept in a member because a derived constructor may add rows to it after this
    // one has finished.
    m_raiz = IniciaDialogo(emprestimos ? QStringLiteral("frmImportaEmprestimo") : QStringLiteral("frmImportaConsignado"),
                           emprestimos ? QStringLiteral("Importação de Empréstimos")
                                       : QStringLiteral("Importação de Margem Consignado"),
                           QSize(640, 560));
    auto *linha = new QHBoxLayout;
    edtArquivo = new QLineEdit(QStringLiteral("Selecione o Arquivo..."), this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setReadOnly(true);
    btnArquivo = new QToolButton(this);
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    btnArquivo->setText(QStringLiteral("..."));
    linha->addWidget(edtArquivo, 1);
    linha->addWidget(btnArquivo);
    m_raiz->addLayout(linha);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_raiz->addWidget(StringGrid1, 1);
    lbl3 = new QLabel(this);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    lbl3->setWordWrap(true);
    lbl3->setText(emprestimos
                      ? QStringLiteral("INFORMAÇÃO IMPORTANTE\nAntes de exportar o arquivo, certifique se que o arquivo do Excel "
                                       "possui apenas 3 colunas: \nUma com a nomenclatura CPF e abaixo dela os devidos registros "
                                       "dos mesmo\nA segunda coluna com a nomenclatura VALOR e contendo os valores no formato "
                                       "moeda do próprio excel.\nA terceiracoluna com a nomenclatura DATA e contendo os valores "
                                       "no formato Data Abreviada do próprio excel.\n\n") + kFimDoTexto
                      : QStringLiteral("INFORMAÇÃO IMPORTANTE\nAntes de exportar o arquivo, certifique se que o arquivo do Excel "
                                       "possui apenas UMA Coluna\ncom a nomenclatura CPF e abaixo dela os devidos registros dos "
                                       "mesmo\n\n") + kFimDoTexto);
    m_raiz->addWidget(lbl3);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setVisible(false);
    m_raiz->addWidget(lblStatus);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setVisible(false);
    m_raiz->addWidget(pbProgress);
    btnGerar = new QPushButton(QStringLiteral("Exportar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    // Stays off until LerArquivo has a reading that can be exported.
    btnGerar->setEnabled(false);
    m_raiz->addWidget(btnGerar, 0, Qt::AlignRight);
    // The chooser is a replaceable function, so the file name can come from something other than
    // the dialog. Its filter offers .xlsx files.
    EscolheArquivo = [this] { return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Excel (*.xlsx)")); };
    connect(btnArquivo, &QToolButton::clicked, this, [this] { ExecutaAcao([this] { edtArquivoRightButtonClick(); }); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnGerarClick(); }); });
}

void TfrmImportaConsignadoPai::edtArquivoRightButtonClick()
{
    // A cancelled dialog and an unset chooser both give an empty name, and the screen then stays
    // as it was.
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QString();
    if (arquivo.isEmpty())
        return;
    edtArquivo->setText(arquivo);
    if (!ArquivoExcelAceito(arquivo)) {
        Local->MSG_OK(QStringLiteral("Escolha um Arquivo do Tipo Excel!"));
        return;
    }
    LerArquivo(arquivo);
}

// Replaces the current reading with that of the given file. The old reading, the grid and the
// button are reset before the file is opened, so a failed read leaves nothing of the previous file
// to export.
void TfrmImportaConsignadoPai::LerArquivo(const QString &arquivo)
{
    // The grid shows only what this file gives.
    leitura = LeituraPlanilha();
    StringGrid1->clear();
    StringGrid1->setRowCount(0);
    btnGerar->setEnabled(false);
    lblStatus->setVisible(true);
    lblStatus->setText(QStringLiteral("Lendo Arquivo Excel...."));
    office::PlanilhaLida p;
    QString erro;
    // On failure the reader returns false and its text in erro is what the user sees.
    const bool lido = office::LeitorXlsx::ler(arquivo, p, QString(), &erro);
    lblStatus->setText(QStringLiteral("Arquivo Lido."));
    if (!lido) {
        Local->MSG_OK(erro, true);
        return;
    }
    leitura = m_emprestimos ? LeEmprestimos(p) : LeMargens(p);
    // The grid spans the sheet's used range (its header row apart), whatever lies beside the columns read.
    StringGrid1->setColumnCount(qMax(1, qMax(int(leitura.cabecalhos.size()), leitura.colunasUsadas)));
    StringGrid1->setHorizontalHeaderLabels(leitura.cabecalhos);
    // linhasUsadas includes the header row, hence the minus one: 8 rows read from a sheet with 10
    // used rows give 9 grid rows, the last one blank. An empty sheet gives the larger of 0 and -1,
    // so 0.
    StringGrid1->setRowCount(qMax(int(leitura.linhas.size()), leitura.linhasUsadas - 1));
    for (int i = 0; i < leitura.linhas.size(); ++i) {
        const LinhaPlanilha &l = leitura.linhas[i];
        // The order of the cells must match the order of the headers set above.
        const QStringList celulas = m_emprestimos ? QStringList{l.cpf, l.valor, l.data} : QStringList{l.cpf};
        for (int c = 0; c < celulas.size(); ++c)
            StringGrid1->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    // The notice does not decide anything by itself: a reading can carry one and still be
    // exportable, as exportar alone sets the button.
    if (!leitura.aviso.isEmpty())
        Local->MSG_OK(leitura.aviso);
    btnGerar->setEnabled(leitura.exportar);
}

void TfrmImportaConsignadoPai::btnGerarClick()
{
    lblStatus->setVisible(true);
    lblStatus->setText(QStringLiteral("Processando Arquivo no Banco de dados..."));
    // The whole reading is prepared before the transaction starts, so an error found here ends the
    // click with nothing written.
    const LoteConsignado lote = m_emprestimos ? PreparaEmprestimos(leitura) : PreparaMargens(leitura);
    if (!lote.erro.isEmpty()) {
        Local->MSG_OK(lote.erro, true);
        return;
    }
    // One transaction, written in parts so that the bar steps with the rows; a refused part writes nothing.
    const int total = lote.cpfs.size();
    // A step of 0 would keep i from advancing and the loop below would never end, so the step is
    // at least 1.
    const int passo = qMax(1, LinhasPorPasso);
    pbProgress->setVisible(true);
    // An empty batch still gets a maximum of 1, because Qt shows a bar with the range 0 to 0 as a
    // busy indicator.
    pbProgress->setRange(0, qMax(1, total));
    pbProgress->setValue(0);
    if (!ExecutaAcaoDetalhe([&](TAcao &a) {
            for (int i = 0; i < total; i += passo) {
                // With 250 rows and a step of 100 the parts start at 0, 100 and 200, and the last
                // covers the remaining 50. All parts use the same action, which keeps them in one
                // transaction.
                const LoteConsignado parte = ParteDoLote(lote, i, passo);
                m_emprestimos ? GravaEmprestimos(a, parte) : GravaMargens(a, parte);
                // The bar counts rows handed to the writer; the limit keeps the last step at 250
                // instead of 300 in that example.
                pbProgress->setValue(qMin(total, i + passo));
            }
        })) {
        // The bar goes back because none of the parts was kept. The button stays enabled and
        // leitura is unchanged, so the same reading can be sent again.
        pbProgress->setValue(0);
        return;
    }
    // Needed for an empty batch, where the loop does not run and the bar would stay at 0.
    pbProgress->setValue(pbProgress->maximum());
    Local->MSG_OK(QStringLiteral("Arquivo Salvo com Sucesso!"));
    // Keeps the same reading from being written twice; another file has to be read to enable the
    // button again.
    btnGerar->setEnabled(false);
    if (m_emprestimos)
        lblStatus->setText(QStringLiteral("Arquivo Processado com Sucesso."));
}

TfrmImportaConsignado::TfrmImportaConsignado(QWidget *parent) : TfrmImportaConsignadoPai(false, parent)
{
    SetTag(this, 107051010);
    auto *datas = new QFormLayout;
    edtRegistro = new QLineEdit(this);
    edtRegistro->setObjectName(QStringLiteral("edtRegistro"));
    edtRegistro->setReadOnly(true);
    edtLimite = new QLineEdit(this);
    edtLimite->setObjectName(QStringLiteral("edtLimite"));
    edtLimite->setReadOnly(true);
    datas->addRow(QStringLiteral("Data do Registro"), edtRegistro);
    datas->addRow(QStringLiteral("Data Limite"), edtLimite);
    // The base constructor has already filled the layout, so the dates are inserted at index 1
    // instead of being added, which would put them below the button.
    m_raiz->insertLayout(1, datas);
}

void TfrmImportaConsignado::FormShow()
{
    TfrmImportaConsignadoPai::FormShow();
    // The server writes these dates itself; they are shown as it will.
    const QDate hoje = Local->Volte(QStringLiteral("select current_date as d"), QStringLiteral("d")).toDate();
    edtRegistro->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // The limit is 60 calendar days after the database's date, not the workstation's: from 1
    // January of a common year it falls on 2 March. Both fields are read-only and are not used by
    // the export.
    edtLimite->setText(hoje.addDays(60).toString(QStringLiteral("dd/MM/yyyy")));
}

// The flag true selects the three-column import; everything else comes from the base class.
TfrmImportaEmprestimo::TfrmImportaEmprestimo(QWidget *parent) : TfrmImportaConsignadoPai(true, parent)
{
    SetTag(this, 107051012);
}
