/*
 * Finds booklet files recorded in the database by optional criteria and writes the ticked ones to
 * a folder. Localizar builds a query from the ticked criteria and fills the list, keeping each
 * file's id in its row; Salvar collects the ticked rows and hands each id to one of two writers. A
 * file that fails is logged and the run goes on to the next. Events are processed during the run,
 * so the controls that could alter the list are disabled until it ends.
 */
#include "booklets/telas/frmSalvaArqRemessa.h"
#include "booklets/arquivos/ArquivoGrafica.h"

#include "core/Geral.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmSalvaArqRemessa);

TfrmSalvaArqRemessa::TfrmSalvaArqRemessa(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmSalvaArqRemessa"));
    setWindowTitle(QStringLiteral("Salvar Arquivo de Remessa"));
    FechaComEsc = true;
    AplicaMetadados(this);
    // Salvar asks for the folder just through this function, so replacing it after construction
    // avoids the dialog. A false result ends the save before anything is disabled or written.
    PedePasta = [](QString &pasta) {
        return TGeral::SelectDirectory(QStringLiteral("Selecione a pasta onde os arquivos serão salvos:"),
                                       QStringLiteral("Desktop"), pasta);
    };
    auto *g = new QGridLayout(this);
    // The last widget of each grid row advances r with r++; a widget added after it lands on the
    // next row.
    int r = 0;
    ChbAnoCompetencia = new QCheckBox(QStringLiteral("Ano de Competência"), this);
    EdtNnAnoCompetencia = new TIntegerEdt(this);
    ChbRemessa = new QCheckBox(QStringLiteral("Número da Remessa"), this);
    EdtNnRemessa = new TIntegerEdt(this);
    ChbDataGeracao = new QCheckBox(QStringLiteral("Data de geração"), this);
    EdtDtGeracao = new TDataEdt(this);
    ChbNomeArquivo = new QCheckBox(QStringLiteral("Nome do arquivo"), this);
    EdtNmArquivo = new QLineEdit(this);
    g->addWidget(ChbAnoCompetencia, r, 0);
    g->addWidget(EdtNnAnoCompetencia, r, 1);
    g->addWidget(ChbRemessa, r, 2);
    g->addWidget(EdtNnRemessa, r++, 3);
    g->addWidget(ChbDataGeracao, r, 0);
    g->addWidget(EdtDtGeracao, r, 1);
    g->addWidget(ChbNomeArquivo, r, 2);
    g->addWidget(EdtNmArquivo, r++, 3);
    btnLocalizar = new QPushButton(QStringLiteral("Localizar"), this);
    g->addWidget(btnLocalizar, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Arquivos gerados no banco de dados:"), this), r++, 0, 1, 4);
    LSV = new QTreeWidget(this);
    LSV->setObjectName(QStringLiteral("LSV"));
    LSV->setRootIsDecorated(false);
    LSV->setHeaderLabels({QStringLiteral("Arquivo")});
    // Highlighting several rows does not choose them for saving: Salvar goes by the check boxes.
    LSV->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LSV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(LSV, r++, 0, 1, 4);
    ChbTodosNenhum = new QCheckBox(QStringLiteral("Selecionar Todos/Nenhum"), this);
    chbSalvarTodosComoCarnes = new QCheckBox(QStringLiteral("Salvar todos como CARNÊS"), this);
    ChbMensalidadesSemValor = new QCheckBox(QStringLiteral("Salvar Mensalidades sem valor"), this);
    g->addWidget(ChbTodosNenhum, r, 0);
    g->addWidget(chbSalvarTodosComoCarnes, r, 1);
    g->addWidget(ChbMensalidadesSemValor, r++, 2);
    lblDoMes = new QLabel(QStringLiteral("Do mês:"), this);
    lblAoMes = new QLabel(QStringLiteral("Ao mês:"), this);
    EdtDoMes = new QLineEdit(this);
    // Month and year, such as 03/2025. Qt drops unfilled positions from the text, so an untouched
    // field reads as "/" and not as an empty string.
    EdtDoMes->setInputMask(QStringLiteral("99/9999"));
    EdtAoMes = new QLineEdit(this);
    EdtAoMes->setInputMask(QStringLiteral("99/9999"));
    g->addWidget(lblDoMes, r, 0);
    g->addWidget(EdtDoMes, r, 1);
    g->addWidget(lblAoMes, r, 2);
    g->addWidget(EdtAoMes, r++, 3);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    g->addWidget(btnSalvar, r++, 3);
    LblProgressoArquivo = new QLabel(QStringLiteral("Progresso do Arquivo:"), this);
    PgbProgressoArquivo = new QProgressBar(this);
    LblProgressoTotal = new QLabel(QStringLiteral("Progresso Total"), this);
    PgbTotal = new QProgressBar(this);
    g->addWidget(LblProgressoArquivo, r, 0);
    g->addWidget(PgbProgressoArquivo, r++, 1, 1, 3);
    g->addWidget(LblProgressoTotal, r, 0);
    g->addWidget(PgbTotal, r++, 1, 1, 3);
    lsvLog = new QTreeWidget(this);
    lsvLog->setRootIsDecorated(false);
    lsvLog->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Mensagem de Erro")});
    lsvLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(lsvLog, r++, 0, 1, 4);

    connect(btnLocalizar, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(EdtNmArquivo, &QLineEdit::returnPressed, this, [this] { Localizar(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    // toggled also fires when code changes the box, so the month fields follow it in either case.
    connect(ChbMensalidadesSemValor, &QCheckBox::toggled, this, [this] { atualizaMesesSemValor(); });
    // Acts on the rows listed at that moment; rows brought in by a later Localizar start unticked.
    connect(ChbTodosNenhum, &QCheckBox::toggled, this, [this](bool m) {
        for (int i = 0; i < LSV->topLevelItemCount(); ++i)
            LSV->topLevelItem(i)->setCheckState(0, m ? Qt::Checked : Qt::Unchecked);
    });
}

void TfrmSalvaArqRemessa::FormShow()
{
    TfrmSimples::FormShow();
    ChbAnoCompetencia->setChecked(true);
    // Proposes the year after the server's: 2026 when the server is in 2025.
    EdtNnAnoCompetencia->setValor(Local->DataServidor().date().year() + 1);
    ChbRemessa->setChecked(true);
    EdtNnRemessa->setValor(1);
    ChbDataGeracao->setChecked(false);
    ChbNomeArquivo->setChecked(false);
    LSV->clear();
    // Called directly because toggled fires just on a change, and the box is not reset here;
    // without it the month fields could open looking editable while the option is off.
    atualizaMesesSemValor();
    EdtNnAnoCompetencia->setFocus();
}

// The fields are made read-only and grey rather than cleared, so the months typed are still there
// when the option is ticked again.
void TfrmSalvaArqRemessa::atualizaMesesSemValor()
{
    const bool m = ChbMensalidadesSemValor->isChecked();
    for (QLineEdit *e : {EdtDoMes, EdtAoMes}) {
        e->setReadOnly(!m);
        e->setStyleSheet(m ? QStringLiteral("background-color: white;") : QStringLiteral("background-color: lightgray;"));
    }
    lblDoMes->setEnabled(m);
    lblAoMes->setEnabled(m);
}

void TfrmSalvaArqRemessa::Localizar()
{
    db::Query q;
    // "where 1 = 1" lets each optional condition begin with "and". With the criteria set on
    // showing, in 2025, the filter is year 2026 and remittance 1; with no box ticked the whole
    // table is listed.
    QString sql = QStringLiteral("select idArquivo, trim(nmArquivo) as nmArquivo from cntArquivoCarne where 1 = 1");
    if (ChbAnoCompetencia->isChecked()) {
        sql += QStringLiteral(" and nnAnoCompetencia = :ano");
        // Each value is bound in the same branch that adds its condition, so the placeholders in
        // the text and the bound names stay matched.
        q.bind(QStringLiteral("ano"), EdtNnAnoCompetencia->Valor());
    }
    if (ChbRemessa->isChecked()) {
        sql += QStringLiteral(" and nnRemessa = :remessa");
        q.bind(QStringLiteral("remessa"), EdtNnRemessa->Valor());
    }
    if (ChbDataGeracao->isChecked()) {
        // Returns before the list is cleared, so the previous result remains on screen.
        if (!EdtDtGeracao->Data().isValid()) {
            Local->MSG_OK(QStringLiteral("A data de geração digitada é inválida."), true);
            EdtDtGeracao->setFocus();
            return;
        }
        // The cast removes the time of day; otherwise a file generated at 14:30 would not equal
        // the date typed.
        sql += QStringLiteral(" and cast(dtGeracao as date) = :geracao");
        q.bind(QStringLiteral("geracao"), EdtDtGeracao->Data());
    }
    if (ChbNomeArquivo->isChecked()) {
        // Finds the text anywhere in the name, ignoring case: "bo" finds "BO01". An empty field
        // matches any name, and a typed % or _ acts as a wildcard.
        sql += QStringLiteral(" and nmArquivo ilike '%' || :nome || '%'");
        q.bind(QStringLiteral("nome"), EdtNmArquivo->text().trimmed());
    }
    // The id settles the order of files that share a name.
    q.setSQL(sql + QStringLiteral(" order by nmArquivo, idArquivo"));
    q.open();
    LSV->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(LSV);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        it->setText(0, q.fieldByName(QStringLiteral("nmArquivo")).asString());
        // Salvar identifies the file by this id; the name is used for display, for the log and for
        // choosing the layout.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idArquivo")).asInteger());
    }
}

void TfrmSalvaArqRemessa::Salvar()
{
    QList<QTreeWidgetItem *> marcados;
    for (int i = 0; i < LSV->topLevelItemCount(); ++i)
        if (LSV->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcados << LSV->topLevelItem(i);
    if (marcados.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve marcar um ou mais arquivos para salvar."), true);
        return;
    }
    QString pasta;
    if (!PedePasta || !PedePasta(pasta))
        return;
    // processEvents below can deliver clicks and keys. A search started then, by the button or by
    // Enter in the name field, would clear the list and delete the items that marcados still
    // points to.
    for (QWidget *w : std::initializer_list<QWidget *>{btnSalvar, LSV, EdtNmArquivo, btnLocalizar})
        w->setEnabled(false);
    // The bar counts files, failed ones included, so it is full at the end of the run.
    PgbTotal->setRange(0, marcados.size());
    PgbTotal->setValue(0);
    // Read once before the loop, so the boleto files of one run carry the same date even if it
    // passes midnight.
    const QDate hoje = Local->DataServidor().date();
    int falhas = 0;
    for (QTreeWidgetItem *it : marcados) {
        const QString nome = it->text(0);
        LblProgressoArquivo->setText(QStringLiteral("Progresso do Arquivo: ") + nome);
        QApplication::processEvents();
        // The try is inside the loop so that one bad file costs just itself: its name and message
        // go to the log and the next file is written.
        try {
            const int id = it->data(0, Qt::UserRole).toInt();
            // The name decides the layout: "BO01" goes to the Bradesco writer, unless the box for
            // saving as booklets is ticked. The prefix test is case-sensitive, and the option of
            // months without value does not apply on this branch.
            if (!chbSalvarTodosComoCarnes->isChecked() && nome.startsWith(QStringLiteral("BO"))) {
                booklets::GravaArquivoBradesco(id, pasta, hoje);
            } else if (ChbMensalidadesSemValor->isChecked()) {
                // Parsed per file and inside the try, so an error in the months is logged against
                // each file that needed them instead of ending the run.
                const booklets::MesesSemValor meses = booklets::LeMesesSemValor(EdtDoMes->text(), EdtAoMes->text());
                booklets::GravaArquivoPlano(id, pasta, &meses);
            } else {
                booklets::GravaArquivoPlano(id, pasta);
            }
        } catch (const std::exception &e) {
            ++falhas;
            // Lines are added below those of earlier saves in this window, whereas falhas counts
            // this run alone.
            auto *l = new QTreeWidgetItem(lsvLog);
            l->setText(0, nome);
            l->setText(1, QString::fromUtf8(e.what()));
        }
        PgbTotal->setValue(PgbTotal->value() + 1);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{btnSalvar, LSV, EdtNmArquivo, btnLocalizar})
        w->setEnabled(true);
    if (falhas == 0)
        Local->MSG_OK(QStringLiteral("Arquivos salvos!"));
    else
        Local->MSG_OK(QStringLiteral("Alguns arquivos não foram salvos. Veja a lista de erros."), true);
}
