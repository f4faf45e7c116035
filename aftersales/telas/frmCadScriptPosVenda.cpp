/*
 * Maintains post-sale scripts with their branches, topic messages and topic titles. The base form
 * handles the script record itself, limited to type 2, while three extra tabs handle the details.
 * Showing a tab reloads its list for the script in ChaveID, and each row carries its database ids
 * in item data. The buttons read those ids back, call stored procedures and reload the list, so
 * what is shown comes from the database again. Branch changes go through ExecutaAcaoDetalhe;
 * message and title changes call TAcao directly and report their own success or failure.
 */
#include "aftersales/telas/frmCadScriptPosVenda.h"
#include "aftersales/telas/frmEditaMensagemPosVenda.h"
#include "aftersales/telas/frmMensagemJustificativa.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/frmMontaCheckBox.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadScriptPosVenda);

namespace {

// The empty value passed for output parameters, which the procedure fills in.
QVariant saidaScript() { return QVariant(); }

// A page with its list over the buttons' row.
QHBoxLayout *paginaScript(QWidget *p, QTreeWidget *lista)
{
    // The layout is created on the page, so the page owns it and becomes the parent of the list.
    // The returned row is already inside that layout; the caller just adds its buttons.
    auto *v = new QVBoxLayout(p);
    v->addWidget(lista, 1);
    auto *h = new QHBoxLayout;
    v->addLayout(h);
    return h;
}

// Puts the screen's own sentence on the first line and the exception's text, read as UTF-8, below
// it.
QString falhaScript(const QString &texto, const std::exception &e)
{
    return texto + QLatin1Char('\n') + QString::fromUtf8(e.what());
}

} // namespace

TfrmCadScriptPosVenda::TfrmCadScriptPosVenda(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadScriptPosVenda"));
    AplicaMetadados(this);
    pgcDados->setTabText(0, QStringLiteral("Principal"));
    // Insertion uses a procedure of its own for post-sale scripts, while update and delete use the
    // ones named after the table alone.
    DescreveTabela(QStringLiteral("tbgScript"), QStringLiteral("idScript"), QStringLiteral("SPItbgScript_posVenda"),
                   QStringLiteral("SPUtbgScript"), QStringLiteral("SPDtbgScript"));
    // The flag is selected twice: raw for the checkbox and as Sim or Não for the grid. The alias S
    // is also used by the order, the searches and FiltroFixo, so it can't be renamed here alone.
    SelectDescrito = QStringLiteral("select S.idScript, S.nmScript, S.flDesativado,"
                                    "       case when S.flDesativado then 'Sim' else 'Não' end as dsDesativado"
                                    "  from tbgScript S where 1 = 1");
    OrdemDescrita = QStringLiteral("S.nmScript");
    LimiteDescrito = 30;
    // Must stay the same number that FiltroFixo filters on, otherwise a script saved here would
    // not appear in this screen's own list.
    ParametrosFixos.append({QStringLiteral("idTipoScript"), 2});
    edtNome = CampoTexto(QStringLiteral("nmScript"), QStringLiteral("Nome Script"));
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(50);
    CampoDescrito(QStringLiteral("nmScript")).apara = true;
    chkDesativado = CampoMarca(QStringLiteral("flDesativado"), QStringLiteral("Desativado"));
    chkDesativado->setObjectName(QStringLiteral("chkDesativado"));
    AdicionaBusca(QStringLiteral("Script"), QStringLiteral("S.nmScript ilike :texto"));
    // Searches by branch through exists, so a script with three matching branches is still listed
    // once; a join would repeat it three times.
    AdicionaBusca(QStringLiteral("Filial"),
                  QStringLiteral("exists (select 1 from tbgScriptFilial SF join tbgFilial F on F.idFilial = SF.idFilial"
                                 " where SF.idScript = S.idScript and F.nmFilial ilike :texto)"));
    AdicionaColunaGrade(QStringLiteral("nmScript"), QStringLiteral("Nome"), 350);
    AdicionaColunaGrade(QStringLiteral("dsDesativado"), QStringLiteral("Desativado"), 110);

    // ---- branches
    tbsFiliais = Nomeado<QWidget>(nullptr, "tbsFiliais");
    pgcDados->addTab(tbsFiliais, QStringLiteral("Filiais"));
    lsvFiliais = ui::NovaListaDeLinhas(tbsFiliais, {QStringLiteral("Filial"), QStringLiteral("Filial Administrativa")}, {300, 300});
    lsvFiliais->setObjectName(QStringLiteral("lsvFiliais"));
    QHBoxLayout *h = paginaScript(tbsFiliais, lsvFiliais);
    chkMarcarFiliais = Nomeado<QCheckBox>(tbsFiliais, "chkMarcarFiliais", QStringLiteral("&Marcar / Desmarcar todos"));
    btnAdicionarFilial = Nomeado<QPushButton>(tbsFiliais, "btnAdicionarFilial", QStringLiteral("Adicionar"));
    btnRemoverFilial = Nomeado<QPushButton>(tbsFiliais, "btnRemoverFilial", QStringLiteral("Remover"));
    SetTag(btnAdicionarFilial, 109000249);
    SetTag(btnRemoverFilial, 109000250);
    h->addWidget(chkMarcarFiliais);
    h->addStretch(1);
    h->addWidget(btnAdicionarFilial);
    h->addWidget(btnRemoverFilial);

    // ---- messages
    tbsMensagens = Nomeado<QWidget>(nullptr, "tbsMensagens");
    pgcDados->addTab(tbsMensagens, QStringLiteral("Mensagens"));
    lsvMensagem = ui::NovaListaDeLinhas(tbsMensagens, {QStringLiteral("Tópico"), QStringLiteral("Mensagem")}, {200, 500});
    lsvMensagem->setObjectName(QStringLiteral("lsvMensagem"));
    h = paginaScript(tbsMensagens, lsvMensagem);
    btnAdicionarMensagem = Nomeado<QPushButton>(tbsMensagens, "btnAdicionarMensagem", QStringLiteral("Adicionar / Editar"));
    btnRemoverMensagem = Nomeado<QPushButton>(tbsMensagens, "btnRemoverMensagem", QStringLiteral("Remover"));
    SetTag(btnAdicionarMensagem, 109000251);
    SetTag(btnRemoverMensagem, 109000252);
    h->addStretch(1);
    h->addWidget(btnAdicionarMensagem);
    h->addWidget(btnRemoverMensagem);

    // ---- topic titles
    tbsTopicos = Nomeado<QWidget>(nullptr, "tbsTopicos");
    pgcDados->addTab(tbsTopicos, QStringLiteral("Tópicos"));
    lvTituloTopico = ui::NovaListaDeLinhas(tbsTopicos, {QStringLiteral("Titulo")}, {400});
    lvTituloTopico->setObjectName(QStringLiteral("lvTituloTopico"));
    h = paginaScript(tbsTopicos, lvTituloTopico);
    btnEditarTopico = Nomeado<QPushButton>(tbsTopicos, "btnEditarTopico", QStringLiteral("Editar"));
    h->addStretch(1);
    h->addWidget(btnEditarTopico);

    // Asks for a title in a dialog that opens with the current one and is set to between 1 and 50
    // characters. The argument works both ways: it is replaced by the trimmed text on acceptance
    // and left untouched on cancel, when false tells the caller to stop. Held as a callable, it
    // can be exchanged without changing btnEditarTopicoClick.
    PedeTitulo = [this](QString &titulo) {
        TfrmMensagemJustificativa dlg(this);
        dlg.setWindowTitle(QStringLiteral("Titulo Topico"));
        dlg.lblTitulo->setText(QStringLiteral("Informe o Titulo"));
        dlg.QtdMaxCampo = 50;
        dlg.QtdMinimoLimiteCaractere = 1;
        dlg.mmoJustificativa->setPlainText(titulo);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        titulo = dlg.Texto().trimmed();
        return true;
    };

    // Lists are loaded when their tab is shown, not when the record changes. Pages are compared by
    // widget, so their order is free, and the main page matches none of the cases and loads
    // nothing.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        QWidget *w = pgcDados->widget(i);
        if (w == tbsFiliais)
            MontaFiliais();
        else if (w == tbsMensagens)
            MontaMensagens();
        else if (w == tbsTopicos)
            MontaTopicos();
    });
    // Listens to clicked, which fires on the user's action and not when code sets the box.
    connect(chkMarcarFiliais, &QCheckBox::clicked, this, [this] { ui::MarcaLsv(lsvFiliais, chkMarcarFiliais->isChecked()); });
    connect(btnAdicionarFilial, &QPushButton::clicked, this, &TfrmCadScriptPosVenda::btnAdicionarFilialClick);
    connect(btnRemoverFilial, &QPushButton::clicked, this, &TfrmCadScriptPosVenda::btnRemoverFilialClick);
    connect(btnAdicionarMensagem, &QPushButton::clicked, this, &TfrmCadScriptPosVenda::btnAdicionarMensagemClick);
    connect(btnRemoverMensagem, &QPushButton::clicked, this, &TfrmCadScriptPosVenda::btnRemoverMensagemClick);
    connect(btnEditarTopico, &QPushButton::clicked, this, &TfrmCadScriptPosVenda::btnEditarTopicoClick);
}

QString TfrmCadScriptPosVenda::FiltroFixo(QVariantMap &)
{
    // The read side of the type 2 set in ParametrosFixos; it keeps scripts of other types out of
    // this screen.
    return QStringLiteral("S.idTipoScript = 2");
}

// ---------------------------------------------------------------- branches
void TfrmCadScriptPosVenda::MontaFiliais()
{
    lsvFiliais->clear();
    db::Query q;
    // The administrative branch is joined with a left join, so a branch without one is still
    // listed, with that column empty.
    q.setSQL(QStringLiteral("select SF.idScriptFilial, trim(F.nmFilial) as nmFilial, trim(FA.nmFilialAdministrativa) as nmFA"
                            "  from tbgScriptFilial SF join tbgFilial F on F.idFilial = SF.idFilial"
                            "  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
                            " where SF.idScript = :script order by F.nmFilial"));
    q.bind(QStringLiteral("script"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvFiliais, {q.fieldByName(QStringLiteral("nmFilial")).asString(),
                                                     q.fieldByName(QStringLiteral("nmFA")).asString()});
        // The row holds the id of the link between script and branch, not the branch's id;
        // btnRemoverFilialClick passes it on to the delete procedure.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idScriptFilial")).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // A tick here picks a row for removal and does not show that it is linked, since each row
        // listed is linked already. That is why rows start unticked.
        it->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmCadScriptPosVenda::btnAdicionarFilialClick()
{
    // Taken once, so the query for the choices and the inserts that follow the dialog work on the
    // same script.
    const int script = ChaveID;
    TfrmMontaCheckBox dlg(this);
    dlg.lblTitulo->setText(QStringLiteral("SELECIONE AS FILIAIS"));
    db::Query q;
    // Offers active branches not yet linked to this script, so a branch already in the list can't
    // be chosen a second time.
    q.setSQL(QStringLiteral("select F.idFilial, trim(F.nmFilial) as nmFilial from tbgFilial F"
                            " where not F.flDesativada"
                            "   and not exists (select 1 from tbgScriptFilial SF where SF.idFilial = F.idFilial and SF.idScript = :script)"
                            " order by F.nmFilial"));
    q.bind(QStringLiteral("script"), script);
    ui::MontaClb(QStringLiteral("idFilial"), QStringLiteral("nmFilial"), dlg.clbLista, &q, true, true);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QList<int> filiais = ui::MarcadosClb(dlg.clbLista);
    // One insert for each chosen branch, in one transaction: if one fails, none is kept. Accepting
    // the dialog with nothing ticked calls no procedure, and the list is just reloaded.
    ExecutaAcaoDetalhe([&](TAcao &a) {
        for (int filial : filiais)
            a.proc(QStringLiteral("SPItbgScriptFilial"), {{QStringLiteral("idScript"), script},
                                                          {QStringLiteral("idFilial"), filial},
                                                          {QStringLiteral("idScriptFilial"), saidaScript(), db::ParamDir::Out},
                                                          {QStringLiteral("Retorno"), saidaScript(), db::ParamDir::Out}});
    });
    MontaFiliais();
}

void TfrmCadScriptPosVenda::btnRemoverFilialClick()
{
    // Works on the ticked rows, not on the highlighted one, and stops with a message when none is
    // ticked.
    const QList<int> ligacoes = ui::ChavesMarcadasLsv(lsvFiliais);
    if (ligacoes.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque na lista as filiais a serem removidas."), true);
        return;
    }
    // The removals share one transaction, so a failure on one link leaves the others in place too.
    ExecutaAcaoDetalhe([&](TAcao &a) {
        for (int ligacao : ligacoes)
            a.proc(QStringLiteral("SPDtbgScriptFilial"), {{QStringLiteral("idScriptFilial"), ligacao},
                                                          {QStringLiteral("Retorno"), saidaScript(), db::ParamDir::Out}});
    });
    MontaFiliais();
}

// ---------------------------------------------------------------- messages
void TfrmCadScriptPosVenda::MontaMensagens()
{
    lsvMensagem->clear();
    db::Query q;
    // The left joins keep topics that have no message yet; without those rows there would be
    // nothing to select when adding the first one. A topic with two messages gives two rows, which
    // the order keeps together under their topic and sorted by nnSequencia.
    q.setSQL(QStringLiteral("select TS.idTopicoScript, trim(T.nmTopico) as nmTopico, Q.idQuestionario, Q.idPergunta,"
                            "       trim(P.nmPergunta) as nmPergunta"
                            "  from tbgTopicoScript TS join tbgTopico T on T.idTopico = TS.idTopico"
                            "  left join tbgQuestionario Q on Q.idTopicoScript = TS.idTopicoScript"
                            "  left join tbgPerguntas P on P.idPergunta = Q.idPergunta"
                            " where TS.idScript = :script order by TS.idTopicoScript, Q.nnSequencia, Q.idQuestionario"));
    q.bind(QStringLiteral("script"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvMensagem, {q.fieldByName(QStringLiteral("nmTopico")).asString(),
                                                      q.fieldByName(QStringLiteral("nmPergunta")).asString()});
        // Three ids travel with the row: the topic in the script, the message's place in it, and
        // the message text. The add and remove buttons rely on these same role offsets, so change
        // them together.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idTopicoScript")).asInteger());
        it->setData(0, Qt::UserRole + 1, q.fieldByName(QStringLiteral("idQuestionario")).asInteger());
        it->setData(0, Qt::UserRole + 2, q.fieldByName(QStringLiteral("idPergunta")).asInteger());
    }
}

// Adds or edits depending on the selected row: with a questionnaire id the existing text is
// updated, without one a new text is inserted and tied to the topic. Cancelling the dialog leaves
// the database and the list as they are.
void TfrmCadScriptPosVenda::btnAdicionarMensagemClick()
{
    QTreeWidgetItem *it = lsvMensagem->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Tópico que deseja Incluir / Editar."), true);
        lsvMensagem->setFocus();
        return;
    }
    // The ids are copied out before the dialog opens, so the save does not depend on the list item
    // any more.
    const int topico = it->data(0, Qt::UserRole).toInt();
    const int questionario = it->data(0, Qt::UserRole + 1).toInt();
    const int pergunta = it->data(0, Qt::UserRole + 2).toInt();
    // Counts from one over the whole list, not within the topic: the third row has index 2 and
    // gives 3. It is used only when a new message is inserted.
    const int sequencia = lsvMensagem->indexOfTopLevelItem(it) + 1;
    TfrmEditaMensagemPosVenda dlg(this);
    dlg.pnlTopico->setText(it->text(0));
    dlg.idTopicoScript = topico;
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString texto = dlg.mmoMensagem->toPlainText();
    try {
        if (questionario > 0) {
            // The topic's message is edited, never doubled.
            TAcao::Proc(QStringLiteral("SPUtbgPerguntas"), {{QStringLiteral("idPergunta"), pergunta},
                                                            {QStringLiteral("nmPergunta"), texto},
                                                            {QStringLiteral("flAberta"), true},
                                                            {QStringLiteral("Retorno"), saidaScript(), db::ParamDir::Out}});
            Local->MSG_OK(QStringLiteral("Mensagem Alterada com Sucesso"));
        } else {
            // An insert that fails is reported here and leaves the method, so the outer handler
            // does not show a second message about altering.
            try {
                // The text and its place in the topic in one transaction: both or neither.
                TAcao::Executa([&](TAcao &a) {
                    // The first procedure returns the new text's id, which the second needs to tie
                    // it to the topic; the order can't be swapped.
                    const QVariantMap p = a.proc(QStringLiteral("SPItbgPerguntas"),
                                                 {{QStringLiteral("nmPergunta"), texto},
                                                  {QStringLiteral("flAberta"), true},
                                                  {QStringLiteral("idPergunta"), saidaScript(), db::ParamDir::Out},
                                                  {QStringLiteral("Retorno"), saidaScript(), db::ParamDir::Out}});
                    a.proc(QStringLiteral("SPItbgQuestionario"),
                           {{QStringLiteral("idPergunta"), p.value(QStringLiteral("idPergunta"))},
                            {QStringLiteral("idTopicoScript"), topico},
                            {QStringLiteral("nnSequencia"), sequencia},
                            {QStringLiteral("idQuestionario"), saidaScript(), db::ParamDir::Out},
                            {QStringLiteral("Retorno"), saidaScript(), db::ParamDir::Out}});
                });
            } catch (const std::exception &e) {
                Local->MSG_OK(falhaScript(QStringLiteral("Erro ao Salvar a Mensagem"), e), true);
                return;
            }
            Local->MSG_OK(QStringLiteral("Mensagem Incluida com Sucesso"));
        }
    } catch (const std::exception &e) {
        Local->MSG_OK(falhaScript(QStringLiteral("Erro ao Alterar a Mensagem"), e), true);
        return;
    }
    // Reached only after success. The reload gives a newly filled topic its questionnaire id, so
    // the next click on that row edits instead of inserting.
    MontaMensagens();
}

void TfrmCadScriptPosVenda::btnRemoverMensagemClick()
{
    QTreeWidgetItem *it = lsvMensagem->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione a Mensagem que Deseja Excluir."), true);
        lsvMensagem->setFocus();
        return;
    }
    const int questionario = it->data(0, Qt::UserRole + 1).toInt();
    // A topic without a message is listed too, through the left join, and has no questionnaire id
    // to delete.
    if (questionario <= 0) {
        Local->MSG_OK(QStringLiteral("O Tópico não possui Mensagem para Remover."), true);
        lsvMensagem->setFocus();
        return;
    }
    // On failure the method returns before the reload, so the list and its selection stay as they
    // were for another try.
    try {
        TAcao::Proc(QStringLiteral("SPDtbgQuestionario_PosVenda"), {{QStringLiteral("idQuestionario"), questionario},
                                                                     {QStringLiteral("Retorno"), saidaScript(), db::ParamDir::Out}});
    } catch (const std::exception &e) {
        Local->MSG_OK(falhaScript(QStringLiteral("Erro ao Remover a Mensagem"), e), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Mensagem Removida com Sucesso"));
    MontaMensagens();
}

// ---------------------------------------------------------------- topic titles
void TfrmCadScriptPosVenda::MontaTopicos()
{
    lvTituloTopico->clear();
    db::Query q;
    // Titles come from comPosVendaTopicoScript, whereas the messages page takes its topics from
    // tbgTopicoScript and tbgTopico, so the ids in the two lists are not interchangeable.
    // idRegistro settles the order between rows with the same nnOrdem.
    q.setSQL(QStringLiteral("select idRegistro, trim(nmTopico) as nmTopico from comPosVendaTopicoScript"
                            " where idScript = :script order by nnOrdem, idRegistro"));
    q.bind(QStringLiteral("script"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lvTituloTopico, {q.fieldByName(QStringLiteral("nmTopico")).asString()});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idRegistro")).asInteger());
    }
}

void TfrmCadScriptPosVenda::btnEditarTopicoClick()
{
    QTreeWidgetItem *it = lvTituloTopico->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Tópico que deseja Editar"), true);
        return;
    }
    // A copy is edited, so the row keeps its old text until the procedure has succeeded and the
    // list is reloaded.
    QString titulo = it->text(0);
    if (!PedeTitulo(titulo))
        return;
    try {
        // The item is still valid after the dialog because the list is not rebuilt until
        // MontaTopicos at the end; a reload placed before this call would delete it.
        TAcao::Proc(QStringLiteral("SPUcomPosVendaTopicoScript_Titulo"), {{QStringLiteral("idRegistro"), it->data(0, Qt::UserRole)},
                                                                          {QStringLiteral("nmTopico"), titulo},
                                                                          {QStringLiteral("Retorno"), saidaScript(), db::ParamDir::Out}});
    } catch (const std::exception &e) {
        Local->MSG_OK(falhaScript(QStringLiteral("Erro Ao Atualizar"), e), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Texto Atualizado com Sucesso"));
    MontaTopicos();
}
