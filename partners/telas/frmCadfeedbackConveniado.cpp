/*
 * Records feedback about a partner: a contract, one of its persons, the partner, one of the
 * partner's cities and a notification date, plus detail lists of subjects and recipients. Choosing
 * a contract reloads the persons and choosing a partner reloads the cities, so idContrato and
 * idConveniado must be set before those lists are filled. The main record goes through the SPI,
 * SPU and SPD parameters set here, after tbtGravaClick has checked the fields. The subject and
 * recipient rows are instead written by their own buttons, under the current ChaveID, and read
 * back from the database afterwards.
 */
#include "partners/telas/frmCadfeedbackConveniado.h"
#include "partners/telas/frmCadConveniado.h"

#include "contracts/busca/frmLocalizaContrato.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/Seletor.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadfeedbackConveniado);

namespace {

// Shared by the window and its include, alter and delete buttons, so that the four tags stay
// equal.
constexpr int kCodigoFeedback = 109000151;

// The output argument that closes the argument list of every detail procedure called below; it
// carries no input value.
db::ArgProc retornoFeedback() { return {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}; }

// A list of keys and texts under its heading (key 0), the item of `escolhida` selected when present.
void encheListaFeedback(QComboBox *c, const QString &cabecalho, const QString &sql, const QVariantMap &params, int escolhida = 0)
{
    // Filling the list must not fire currentIndexChanged. For cbbTipo that means cbbTipoChange
    // does not run during the load, which is why FormShow calls MontaAssuntos itself.
    const QSignalBlocker b(c);
    c->clear();
    if (!cabecalho.isEmpty())
        c->addItem(cabecalho, 0);
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    q.open();
    // The query must return the key in column 0 and the text in column 1; further columns are
    // ignored and may serve only for sorting.
    for (q.first(); !q.eof(); q.next())
        c->addItem(q.field(1).asString(), q.field(0).asInteger());
    // With escolhida 7 and no row of key 7, findData gives -1 and the selection falls back to
    // index 0, normally the heading with key 0. Without a heading, index 0 is the first row. An
    // empty list gets -1, and its currentData then converts to 0.
    const int i = escolhida > 0 ? c->findData(escolhida) : -1;
    c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? 0 : -1));
}

// Builds a read-only edit with a "..." button beside it and hands both back through the reference
// parameters, which the constructor binds to members. Since nothing can be typed there, the text
// changes only together with the id behind it.
QWidget *campoComBotaoFeedback(QWidget *pai, QLineEdit *&edt, QToolButton *&btn, const char *nomeEdt, const char *nomeBtn)
{
    auto *w = new QWidget(pai);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    edt = Nomeado<QLineEdit>(w, nomeEdt);
    edt->setReadOnly(true);
    btn = Nomeado<QToolButton>(w, nomeBtn);
    btn->setText(QStringLiteral("..."));
    h->addWidget(edt, 1);
    h->addWidget(btn);
    return w;
}

// The stretch goes in first, so the buttons the caller adds later are pushed to the right edge.
QHBoxLayout *botoesDaPaginaFeedback(QVBoxLayout *v)
{
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    v->addLayout(h);
    return h;
}

} // namespace

// Builds the three pages, then declares the procedure parameters and connects the signals. No list
// is loaded from the database here: FormShow fills types, subjects and users, while persons and
// cities wait for a contract and a partner.
TfrmCadfeedbackConveniado::TfrmCadfeedbackConveniado(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadfeedbackConveniado"));
    setWindowTitle(QStringLiteral("Cadastro de FeedBack Conveniados"));
    // Every write of these windows checks the screen's code.
    SetTag(this, kCodigoFeedback);
    SetTag(tbtInclui, kCodigoFeedback);
    SetTag(tbtAltera, kCodigoFeedback);
    SetTag(tbtExclui, kCodigoFeedback);
    QtdAbasFixas = 1;
    DefineTabela(QStringLiteral("conConveniadoFeedBack"), QStringLiteral("idConveniadofeedback"));
    pgcDados->setTabText(0, QStringLiteral("Principal"));

    auto *g = new QGridLayout(tbsPrincipal);
    int l = 0;
    // Puts a label and its widget on the same grid row and then advances l, which is captured by
    // reference. After the five calls l is 5, so the row stretch set further down falls on the
    // empty row below the fields.
    auto par = [&](const QString &rotulo, QWidget *w) {
        g->addWidget(new QLabel(rotulo, tbsPrincipal), l, 0);
        g->addWidget(w, l++, 1);
    };
    par(QStringLiteral("Contrato"), campoComBotaoFeedback(tbsPrincipal, edtContrato, btnContrato, "edtContrato", "btnContrato"));
    cbbPessoa = Nomeado<QComboBox>(tbsPrincipal, "cbbPessoa");
    par(QStringLiteral("Pessoa "), cbbPessoa);
    par(QStringLiteral("Conveniado"),
        campoComBotaoFeedback(tbsPrincipal, edtConveniado, btnConveniado, "edtConveniado", "btnConveniado"));
    cbbCidade = Nomeado<QComboBox>(tbsPrincipal, "cbbCidade");
    par(QStringLiteral("Cidade"), cbbCidade);
    dtpNotificacao = Nomeado<QDateEdit>(tbsPrincipal, "dtpNotificacao");
    dtpNotificacao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpNotificacao->setCalendarPopup(true);
    dtpNotificacao->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
    dtpNotificacao->setMaximumWidth(130);
    par(QStringLiteral("Data Notificação"), dtpNotificacao);
    g->setColumnStretch(1, 1);
    g->setRowStretch(l, 1);

    // Subjects.
    tbsAssuntos = Nomeado<QWidget>(nullptr, "tbsAssuntos");
    pgcDados->addTab(tbsAssuntos, QStringLiteral("Assuntos"));
    auto *va = new QVBoxLayout(tbsAssuntos);
    auto *fa = new QGridLayout;
    cbbTipo = Nomeado<QComboBox>(tbsAssuntos, "cbbTipo");
    cbbAssunto = Nomeado<QComboBox>(tbsAssuntos, "cbbAssunto");
    mmoObservacao = Nomeado<QPlainTextEdit>(tbsAssuntos, "mmoObservacao");
    mmoObservacao->setMaximumHeight(60);
    fa->addWidget(new QLabel(QStringLiteral("Tipo"), tbsAssuntos), 0, 0);
    fa->addWidget(cbbTipo, 0, 1);
    fa->addWidget(new QLabel(QStringLiteral("Assunto"), tbsAssuntos), 1, 0);
    fa->addWidget(cbbAssunto, 1, 1);
    fa->addWidget(new QLabel(QStringLiteral("Observação"), tbsAssuntos), 2, 0);
    fa->addWidget(mmoObservacao, 2, 1);
    fa->setColumnStretch(1, 1);
    va->addLayout(fa);
    QHBoxLayout *ha = botoesDaPaginaFeedback(va);
    btnAdd = Nomeado<QPushButton>(tbsAssuntos, "btnAdd", QStringLiteral("Adicionar"));
    btnRemove = Nomeado<QPushButton>(tbsAssuntos, "btnRemove", QStringLiteral("Remover"));
    ha->addWidget(btnAdd);
    ha->addWidget(btnRemove);
    lsvAssuntos = ui::NovaListaDeLinhas(tbsAssuntos, {QStringLiteral("Tipo"), QStringLiteral("Assunto"), QStringLiteral("Observação")},
                                        {120, 220, 400});
    lsvAssuntos->setObjectName(QStringLiteral("lsvAssuntos"));
    va->addWidget(lsvAssuntos, 1);

    // Recipients.
    tbsDestinatarios = Nomeado<QWidget>(nullptr, "tbsDestinatarios");
    pgcDados->addTab(tbsDestinatarios, QStringLiteral("Destinatários"));
    auto *vd = new QVBoxLayout(tbsDestinatarios);
    auto *hu = new QHBoxLayout;
    hu->addWidget(new QLabel(QStringLiteral("Usuário"), tbsDestinatarios));
    cbbUsuario = Nomeado<QComboBox>(tbsDestinatarios, "cbbUsuario");
    hu->addWidget(cbbUsuario, 1);
    vd->addLayout(hu);
    QHBoxLayout *hd = botoesDaPaginaFeedback(vd);
    btnAddD = Nomeado<QPushButton>(tbsDestinatarios, "btnAddD", QStringLiteral("Adicionar"));
    btnRemoveD = Nomeado<QPushButton>(tbsDestinatarios, "btnRemoveD", QStringLiteral("Remover"));
    hd->addWidget(btnAddD);
    hd->addWidget(btnRemoveD);
    lsvDestinatario = ui::NovaListaDeLinhas(
        tbsDestinatarios, {QStringLiteral("Destinatário"), QStringLiteral("Dt. Leitura"), QStringLiteral("Obs. Leitura")},
        {250, 90, 400});
    lsvDestinatario->setObjectName(QStringLiteral("lsvDestinatario"));
    vd->addWidget(lsvDestinatario, 1);
    for (QTreeWidget *t : {lsvAssuntos, lsvDestinatario})
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The order of these items is a contract with MontaQry, which switches on the index: 0
    // partner, 1 city, 2 contract, 3 person.
    cmbLocalizaPor->addItems({QStringLiteral("Conveniado"), QStringLiteral("Cidade"), QStringLiteral("Contrato"),
                              QStringLiteral("Pessoa")});

    SPI.setProcName(QStringLiteral("SPIconConveniadoFeedBack"));
    SPU.setProcName(QStringLiteral("SPUconConveniadoFeedBack"));
    SPD.setProcName(QStringLiteral("SPDconConveniadoFeedBack"));
    SPU.addParam(QStringLiteral("idConveniadofeedback"));
    // Both procedures take the same six values, and Parametros fills them by these names. Only the
    // key differs: the update receives it as an input, declared before the loop, and the insert
    // returns it as an output, declared after.
    for (db::StoredProc *sp : {&SPI, &SPU}) {
        for (const char *p : {"idContrato", "idPessoa", "idConveniado", "idCidade", "dtNotificacao", "idUsuarioRegistro"})
            sp->addParam(QString::fromLatin1(p));
    }
    SPI.addParam(QStringLiteral("idConveniadofeedback"), db::ParamDir::Out);
    SPI.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.addParam(QStringLiteral("idConveniadofeedback")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

    connect(btnContrato, &QToolButton::clicked, this, &TfrmCadfeedbackConveniado::edtContratoRightButtonClick);
    connect(btnConveniado, &QToolButton::clicked, this, &TfrmCadfeedbackConveniado::edtConveniadoRightButtonClick);
    connect(cbbTipo, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmCadfeedbackConveniado::cbbTipoChange);
    // Keeps the note within 250 characters, for typed and pasted text alike: a paste that makes it
    // 260 long loses the last 10. Signals are blocked while the text is replaced so that this
    // handler does not call itself, and the cursor goes back to the end because setPlainText moves
    // it to the start.
    connect(mmoObservacao, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mmoObservacao->toPlainText();
        if (t.size() > 250) {
            const QSignalBlocker b(mmoObservacao);
            mmoObservacao->setPlainText(t.left(250));
            mmoObservacao->moveCursor(QTextCursor::End);
        }
    });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmCadfeedbackConveniado::btnAddClick);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmCadfeedbackConveniado::btnRemoveClick);
    connect(btnAddD, &QPushButton::clicked, this, &TfrmCadfeedbackConveniado::btnAddDClick);
    connect(btnRemoveD, &QPushButton::clicked, this, &TfrmCadfeedbackConveniado::btnRemoveDClick);
}

// Loads the lists that do not depend on the record shown. The types must come before
// MontaAssuntos, which reads the selected type; as that list has no heading, its first type is
// already selected by then.
void TfrmCadfeedbackConveniado::FormShow()
{
    TfrmCad_SPMestreDetalhe::FormShow();
    encheListaFeedback(cbbTipo, QString(), QStringLiteral("select idTipoFeedback, nmTipoFeedback from conTipoFeedback order by nmTipoFeedback"),
               {});
    MontaAssuntos();
    // The exists test, unlike a join, lists a user once even when both of the accepted idVevev
    // values are present for that user.
    encheListaFeedback(cbbUsuario, QStringLiteral("-- ESCOLHA UM USUARIO"),
               QStringLiteral("select U.idUsuario, U.Usuario from vwUsuario U"
                              " where exists (select 1 from segUsuarioVevev G where G.idPessoa = U.idUsuario and G.idVevev in (99, 198))"
                              " order by U.Usuario"),
               {});
}

// Prepares the SQL and its bound values but does not open the query. All four joins are inner, so
// a feedback appears only when its contract, person, partner and city are all found.
void TfrmCadfeedbackConveniado::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.clearParams();
    QRY.setSQL(QStringLiteral(
        "select FB.*, rtrim(C.cdContrato::text) as cdContrato, P.nmPessoa, CV.nmConveniado, CI.nmCidade"
        "  from conConveniadoFeedBack FB"
        "  join cntContrato C on C.idContrato = FB.idContrato"
        "  join tbgPessoa P on P.idPessoa = FB.idPessoa"
        "  join conConveniado CV on CV.idConveniado = FB.idConveniado"
        "  join tbgCidade CI on CI.idCidade = FB.idCidade"
        " where 1 = 1"));
    // This test comes before the search, so a request to fill the fields reads the record of
    // ChaveID even while searching, and the typed text is then ignored.
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and FB.idConveniadofeedback = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    } else if (op == TOperacao::l) {
        const QString t = EdtTextoLocaliza->text().trimmed();
        switch (cmbLocalizaPor->currentIndex()) {
        case 0:
            QRY.addSQL(QStringLiteral(" and CV.nmConveniado ilike :t"));
            QRY.bind(QStringLiteral("t"), db::LikeContem(t));
            break;
        case 1:
            QRY.addSQL(QStringLiteral(" and CI.nmCidade ilike :t"));
            QRY.bind(QStringLiteral("t"), db::LikeContem(t));
            break;
        case 2:
            // The contract code must match in full, apart from surrounding blanks: "123" does not
            // find "1234". The other three searches look for the text anywhere in the name,
            // ignoring case.
            QRY.addSQL(QStringLiteral(" and rtrim(C.cdContrato::text) = :t"));
            QRY.bind(QStringLiteral("t"), t);
            break;
        // Serves the person item, index 3, and also a list with nothing selected.
        default:
            QRY.addSQL(QStringLiteral(" and P.nmPessoa ilike :t"));
            QRY.bind(QStringLiteral("t"), db::LikeContem(t));
        }
    }
    // The key comes last so that feedbacks of one partner on the same date keep a fixed order.
    QRY.addSQL(QStringLiteral(" order by CV.nmConveniado, FB.dtNotificacao, FB.idConveniadofeedback"));
    // Only a load that is neither a search nor a single record is cut to 50 rows.
    if (op != TOperacao::l && !(op == TOperacao::i || op == TOperacao::u || PreencherCampos))
        QRY.addSQL(QStringLiteral(" limit 50"));
}

void TfrmCadfeedbackConveniado::SetVisible()
{
    // Clearing first keeps the columns from being added twice when this runs again. The names
    // below must match the columns and aliases selected by MontaQry.
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("dtNotificacao"), QStringLiteral("Dt. Notificação"), 100, dbg, TDateColumn);
    ui::AdicionaColuna(QStringLiteral("nmConveniado"), QStringLiteral("Conveniado"), 200, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("cdContrato"), QStringLiteral("Contrato"), 100, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("nmPessoa"), QStringLiteral("Pessoa"), 200, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("nmCidade"), QStringLiteral("Cidade"), 200, dbg, 0);
}

// Lists the persons of idContrato who have no date of death. A stored person who is not among them
// leaves the heading selected, with key 0, and tbtGravaClick then asks for a person before saving.
void TfrmCadfeedbackConveniado::MontaPessoas(int escolhida)
{
    encheListaFeedback(cbbPessoa, QStringLiteral("--ESCOLHA UMA PESSOA"),
               QStringLiteral("select idPessoa, trim(nmPessoa) from vwPessoasdoContrato"
                              " where dtFalecimento is null and idContrato = :c order by nmPessoa"),
               {{QStringLiteral("c"), idContrato}}, escolhida);
}

// Offers only the cities found in the addresses of idConveniado, so a partner with three addresses
// in two cities gives two items.
void TfrmCadfeedbackConveniado::MontaCidades(int escolhida)
{
    encheListaFeedback(cbbCidade, QStringLiteral("--ESCOLHA UMA CIDADE"),
               QStringLiteral("select distinct E.idCidade, trim(E.nmCidade) || ' - ' || trim(E.sgEstado), E.sgEstado, E.nmCidade"
                              "  from conEnderecoConveniado EC join vwEndereco E on E.idLogradouro = EC.idLogradouro"
                              " where EC.idConveniado = :c and E.idCidade is not null order by E.sgEstado, E.nmCidade"),
               {{QStringLiteral("c"), idConveniado}}, escolhida);
}

// Shows the subjects of the type selected in cbbTipo and goes back to the heading, so a subject
// chosen under another type does not survive the change.
void TfrmCadfeedbackConveniado::MontaAssuntos()
{
    encheListaFeedback(cbbAssunto, QStringLiteral("-- ESCOLHA UM ASSUNTO"),
               QStringLiteral("select idAssuntoFeedback, nmAssunto from conAssuntoFeedback where idTipoFeedback = :t order by nmAssunto"),
               {{QStringLiteral("t"), cbbTipo->currentData().toInt()}});
}

void TfrmCadfeedbackConveniado::cbbTipoChange() { MontaAssuntos(); }

// Takes over the contract only if its code is found; otherwise the previous contract, its text and
// the person list stay as they were. The id is stored before MontaPessoas because that query reads
// the member, and the reload drops the person chosen so far.
void TfrmCadfeedbackConveniado::EscolheContrato(int id)
{
    const QVariant cd = Local->Volte(QStringLiteral("select rtrim(cdContrato::text) as cd from cntContrato where idContrato = :c"),
                                     QStringLiteral("cd"), QVariantMap{{QStringLiteral("c"), id}});
    if (cd.isNull())
        return;
    idContrato = id;
    edtContrato->setText(cd.toString().trimmed());
    MontaPessoas();
}

// Works like EscolheContrato, for the partner: a name that is not found changes nothing, while a
// found one sets the id first and then reloads the cities, which clears the chosen city.
void TfrmCadfeedbackConveniado::EscolheConveniado(int id)
{
    const QVariant nm = Local->Volte(QStringLiteral("select nmConveniado from conConveniado where idConveniado = :c"),
                                     QStringLiteral("nmConveniado"), QVariantMap{{QStringLiteral("c"), id}});
    if (nm.isNull())
        return;
    idConveniado = id;
    edtConveniado->setText(nm.toString().trimmed());
    MontaCidades();
}

void TfrmCadfeedbackConveniado::edtContratoRightButtonClick()
{
    // The button stays clickable while a record is only being viewed, so the operation is checked
    // here and the contract can change only during an insert or an edit.
    if (GetOp() != TOperacao::i && GetOp() != TOperacao::u)
        return;
    // The qualified name is the search dialog's function; the unqualified call below is this
    // class's own method, which loads the chosen contract into the form.
    const contrato::ContratoEscolhido c = contrato::EscolheContrato(this);
    if (!c.isEmpty())
        EscolheContrato(c.value(QStringLiteral("idContrato")).toInt());
}

void TfrmCadfeedbackConveniado::edtConveniadoRightButtonClick()
{
    if (GetOp() != TOperacao::i && GetOp() != TOperacao::u)
        return;
    // Opens the partner registry as a picker. The callback hides its toolbar when the window
    // really is a TfrmCadConveniado, and a result of 0 or less leaves the current partner
    // untouched.
    const int escolhido = AbreSeletor(QStringLiteral("TfrmCadConveniado"), this, true, [](QWidget *w) {
        if (auto *r = qobject_cast<TfrmCadConveniado *>(w))
            r->ToolBar1->hide();
    });
    if (escolhido > 0)
        EscolheConveniado(escolhido);
}

void TfrmCadfeedbackConveniado::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The base class decides whether the insert starts. If it did not, the record on screen must
    // not be cleared.
    if (GetOp() != TOperacao::i)
        return;
    // Zero is what tbtGravaClick takes as not chosen. Both ids are reset before the two lists are
    // rebuilt, since their queries read them; otherwise the persons and cities of the previous
    // record would be offered again.
    idContrato = idConveniado = 0;
    edtContrato->clear();
    edtConveniado->clear();
    // Uses the server time already held in Local when it is valid, and calls DataServidor only
    // when it is not.
    dtpNotificacao->setDate(Local->dtServidor.isValid() ? Local->dtServidor.date() : Local->DataServidor().date());
    MontaPessoas();
    MontaCidades();
    // The detail lists still show the rows of the record viewed before, which do not belong to the
    // new one.
    lsvAssuntos->clear();
    lsvDestinatario->clear();
}

// Stops at the first missing field and reaches the base class, which carries on with the save,
// only when none is missing. Operations other than insert and update pass straight through.
void TfrmCadfeedbackConveniado::tbtGravaClick()
{
    const TOperacao op = GetOp();
    if (op == TOperacao::i || op == TOperacao::u) {
        // The order of the entries decides which message comes first: with both contract and
        // partner missing, only the contract is reported. The combo boxes are tested by key, so
        // the heading, with key 0, counts as missing.
        const struct {
            bool falta;
            const char *mensagem;
            QWidget *campo;
        } checagens[] = {
            {idContrato <= 0, "Informe o Contrato", edtContrato},
            {idConveniado <= 0, "Informe o Conveniado", edtConveniado},
            {cbbPessoa->currentData().toInt() <= 0, "Informe a Pessoa", cbbPessoa},
            {cbbCidade->currentData().toInt() <= 0, "Informe a Cidade", cbbCidade},
            {!QDate::fromString(dtpNotificacao->date().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("dd/MM/yyyy")).isValid(),
             "Informe a Data", dtpNotificacao},
        };
        for (const auto &c : checagens) {
            if (!c.falta)
                continue;
            Local->MSG_OK(QString::fromUtf8(c.mensagem));
            // The fields checked are all on the first page, which may be hidden behind another
            // tab; it is brought forward before the focus is set.
            pgcDados->setCurrentWidget(tbsPrincipal);
            c.campo->setFocus();
            return;
        }
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// Fills the six values that insert and update have in common. An edit therefore also sends the
// current Local->idUsuario as idUsuarioRegistro, not the one stored with the record.
void TfrmCadfeedbackConveniado::Parametros(db::StoredProc &sp)
{
    sp.setParam(QStringLiteral("idContrato"), idContrato);
    sp.setParam(QStringLiteral("idPessoa"), cbbPessoa->currentData().toInt());
    sp.setParam(QStringLiteral("idConveniado"), idConveniado);
    sp.setParam(QStringLiteral("idCidade"), cbbCidade->currentData().toInt());
    // Sent as year-month-day, for example 2024-03-05, which PostgreSQL reads the same way whatever
    // its date style; 05/03/2024 could be taken for either 5 March or May 3.
    sp.setParam(QStringLiteral("dtNotificacao"), dtpNotificacao->date().toString(QStringLiteral("yyyy-MM-dd")));
    sp.setParam(QStringLiteral("idUsuarioRegistro"), Local->idUsuario);
}

// Only sets the parameters and does not execute the procedure, unlike the SetInsert of frmCadSVA;
// the same holds for SetUpdate and SetDelete below. Clearing first keeps values of an earlier call
// from being sent again.
void TfrmCadfeedbackConveniado::SetInsert()
{
    SPI.clearValues();
    Parametros(SPI);
}

void TfrmCadfeedbackConveniado::SetUpdate()
{
    SPU.clearValues();
    SPU.setParam(QStringLiteral("idConveniadofeedback"), ChaveID);
    Parametros(SPU);
}

void TfrmCadfeedbackConveniado::SetDelete()
{
    SPD.clearValues();
    SPD.setParam(QStringLiteral("idConveniadofeedback"), ChaveID);
}

// Reads the output parameter of the insert, so it gives the new key only after SPI has been
// executed and before SetInsert clears its values again.
void TfrmCadfeedbackConveniado::SetKey() { ChaveID = SPI.param(QStringLiteral("idConveniadofeedback")).toInt(); }

// Copies the current row to the form; without an active query on a valid row it leaves everything
// as it is. The order matters: the ids must be in place before the person and city lists are
// loaded, and ChaveID before the two detail lists, as their queries read those members.
void TfrmCadfeedbackConveniado::SetFields()
{
    if (!QRY.active() || QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idConveniadofeedback")).asInteger();
    idContrato = QRY.fieldByName(QStringLiteral("idContrato")).asInteger();
    idConveniado = QRY.fieldByName(QStringLiteral("idConveniado")).asInteger();
    edtContrato->setText(QRY.fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
    edtConveniado->setText(QRY.fieldByName(QStringLiteral("nmConveniado")).asString().trimmed());
    dtpNotificacao->setDate(QRY.fieldByName(QStringLiteral("dtNotificacao")).asDate());
    // The stored person and city are passed on so that they are selected again in the freshly
    // built lists.
    MontaPessoas(QRY.fieldByName(QStringLiteral("idPessoa")).asInteger());
    MontaCidades(QRY.fieldByName(QStringLiteral("idCidade")).asInteger());
    MontaLinhasDestinatarios();
    MontaLinhasAssuntos();
}

void TfrmCadfeedbackConveniado::Foco()
{
    edtContrato->setFocus();
    edtContrato->selectAll();
}

// Rebuilds the subject list from the rows saved for ChaveID. The type shown is not stored with the
// row but reached through the subject, so moving a subject to another type changes what older
// feedbacks display.
void TfrmCadfeedbackConveniado::MontaLinhasAssuntos()
{
    lsvAssuntos->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select FA.idRegistroAssuntoFeedback, T.nmTipoFeedback, A.nmAssunto, FA.dsDescricao"
                            "  from conConveniadoFeedbackAssunto FA"
                            "  join conAssuntoFeedback A on A.idAssuntoFeedback = FA.idAssunto"
                            "  join conTipoFeedback T on T.idTipoFeedback = A.idTipoFeedback"
                            " where FA.idConveniadofeedback = :f"
                            " order by T.nmTipoFeedback, A.nmAssunto, FA.idRegistroAssuntoFeedback"));
    q.bind(QStringLiteral("f"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvAssuntos, QStringList{q.field(1).asString().trimmed(), q.field(2).asString().trimmed(),
                                                               q.field(3).asString()});
        // The row's key is kept hidden in the first column, where btnRemoveClick finds it.
        it->setData(0, Qt::UserRole, q.field(0).asInteger());
    }
}

// Rebuilds the recipient list from the database, including the reading date, already formatted
// there as day/month/year, and the reader's note. A recipient absent from vwUsuario is left out by
// the join.
void TfrmCadfeedbackConveniado::MontaLinhasDestinatarios()
{
    lsvDestinatario->clear();
    db::Query q;
    q.setSQL(QStringLiteral("select D.idDestinatarioFeedback, U.Usuario, to_char(D.dtLida, 'DD/MM/YYYY') as dtLida, D.dsLeitura"
                            "  from conConveniadoFeedbackDestinatarios D join vwUsuario U on U.idUsuario = D.idUsuario"
                            " where D.idConveniadofeedback = :f order by U.nmLogin, D.idDestinatarioFeedback"));
    q.bind(QStringLiteral("f"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvDestinatario, QStringList{q.field(1).asString(), q.field(2).asString(),
                                                                   q.field(3).asString()});
        it->setData(0, Qt::UserRole, q.field(0).asInteger());
    }
}

// Sends the subject from this click, without going through tbtGravaClick, and attaches it to the
// feedback in ChaveID. The list is then read again rather than extended by hand, so the new row
// arrives with the key that removal needs.
void TfrmCadfeedbackConveniado::btnAddClick()
{
    // The heading has key 0, and an empty selection also converts to 0, so one test covers both.
    const int assunto = cbbAssunto->currentData().toInt();
    if (assunto <= 0) {
        Local->MSG_OK(QStringLiteral("Escolha o Assunto a Ser Adicionado!"));
        return;
    }
    const int feedback = ChaveID;
    const QString obs = mmoObservacao->toPlainText();
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPIconConveniadoFeedbackAssunto"),
               {{QStringLiteral("idAssunto"), assunto}, {QStringLiteral("idConveniadofeedback"), feedback},
                {QStringLiteral("dsDescricao"), obs.isEmpty() ? QVariant() : QVariant(obs)},
                {QStringLiteral("idRegistroAssuntoFeedback"), QVariant(), db::ParamDir::Out}, retornoFeedback()});
    });
    // Returns to the heading and leaves the type alone, so several subjects of one type can be
    // added in a row.
    cbbAssunto->setCurrentIndex(0);
    mmoObservacao->clear();
    MontaLinhasAssuntos();
}

void TfrmCadfeedbackConveniado::btnRemoveClick()
{
    QTreeWidgetItem *it = lsvAssuntos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Escolha  o Assunto a Ser Removido"));
        return;
    }
    // The key is copied out of the item now, because MontaLinhasAssuntos clears the list and
    // destroys the item.
    const int id = it->data(0, Qt::UserRole).toInt();
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPDconConveniadoFeedbackAssunto"), {{QStringLiteral("idRegistroAssuntoFeedback"), id}, retornoFeedback()});
    });
    MontaLinhasAssuntos();
}

// Follows the same path as btnAddClick for the recipients: it requires a user with a key above 0,
// sends the pair of feedback and user, resets the combo box to its heading and reads the list
// again.
void TfrmCadfeedbackConveniado::btnAddDClick()
{
    const int usuario = cbbUsuario->currentData().toInt();
    if (usuario <= 0) {
        Local->MSG_OK(QStringLiteral("Escolha o Usuário a Ser Notificado!"));
        return;
    }
    const int feedback = ChaveID;
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPIconConveniadoFeedbackDestinatarios"),
               {{QStringLiteral("idConveniadofeedback"), feedback}, {QStringLiteral("idUsuario"), usuario},
                {QStringLiteral("idDestinatarioFeedback"), QVariant(), db::ParamDir::Out}, retornoFeedback()});
    });
    cbbUsuario->setCurrentIndex(0);
    MontaLinhasDestinatarios();
}

// Removes the selected recipient by the key of its own row, idDestinatarioFeedback, not by the
// user, so if a user is listed twice only the chosen row is addressed.
void TfrmCadfeedbackConveniado::btnRemoveDClick()
{
    QTreeWidgetItem *it = lsvDestinatario->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Escolha  o Usuário a Ser Removido"));
        return;
    }
    const int id = it->data(0, Qt::UserRole).toInt();
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPDconConveniadoFeedbackDestinatarios"), {{QStringLiteral("idDestinatarioFeedback"), id}, retornoFeedback()});
    });
    MontaLinhasDestinatarios();
}
