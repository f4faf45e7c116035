/*
 * Maintains internal messages with their circulation period, attached files, recipients and the
 * list of who has read them. The constructor describes the main record to the master-detail base,
 * which handles browsing and saving; the overrides add search conditions, the author check,
 * validation and values for insertion. The three detail tabs are filled when they are opened,
 * using ChaveID of the current message. Recipients and files are written at once by stored
 * procedures, apart from the save of the message itself. A file lives in two places, the web
 * server and a table row, so its handlers keep a fixed order between them.
 */
#include "aftersales/telas/frmCadMensagem.h"
#include "aftersales/mensagens/ArquivosMensagem.h"
#include "aftersales/telas/frmIncluirDestinatarioDaMensagem.h"

#include "contracts/catalogo/UploadWeb.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/DataEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/MessageSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadMensagem);

namespace {

// The backslashes keep "D" and "a" as plain letters, since both are placeholders in a Qt input
// mask; 9 demands a digit and the underscore marks an unfilled place. CondicaoBusca cuts the dates
// out by position, so changing the wording here means changing its offsets too.
const QString kMascaraPeriodo = QStringLiteral("\\De: 99/99/9999  \\at\\é:  99/99/9999;_");
const QString kOutroAutor = QStringLiteral("Mensagem cadastrada por outro usuário. Não é possível alterá-la.");

// Null value to fill the place of an output parameter in the procedure calls; what comes back is
// not read in this form.
QVariant saidaMensagem() { return QVariant(); }

// Stacks an optional note, the list (which takes the spare height) and an empty row below it. The
// row is returned for the caller to put its buttons in; the readers' page has none and ignores it.
QHBoxLayout *paginaMensagem(QWidget *p, QTreeWidget *lista, const QString &nota = QString())
{
    auto *v = new QVBoxLayout(p);
    if (!nota.isEmpty())
        v->addWidget(new QLabel(nota, p));
    v->addWidget(lista, 1);
    auto *h = new QHBoxLayout;
    v->addLayout(h);
    return h;
}

} // namespace

TfrmCadMensagem::TfrmCadMensagem(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadMensagem"));
    AplicaMetadados(this);
    QtdAbasFixas = 1;
    pgcDados->setTabText(0, QStringLiteral("Principal"));
    DescreveTabela(QStringLiteral("tbgMensagem"), QStringLiteral("idMensagem"));
    // Several columns are selected twice: under their own names for the input fields, and under
    // quoted captions for the grid, whose columns are added further down by exactly those
    // captions. The left join keeps a message in the list when its author's person row is missing.
    SelectDescrito = QStringLiteral(
        "select M.idMensagem, M.dsTitulo, M.dsMensagem, M.nnTipoMensagem, M.dtInicioCirculacao, M.dtFimCirculacao,"
        "       M.flAtiva, M.dtCadastro, M.idUsuarioCadastro, trim(P.nmPessoa) as nmUsuario,"
        "       M.dtCadastro as \"Data de Cadastro\", M.dsTitulo as \"Título da Mensagem\","
        "       case when M.flAtiva then 'Sim' else 'Não' end as \"Mensagem Ativa\""
        "  from tbgMensagem M left join tbgPessoa P on P.idPessoa = M.idUsuarioCadastro where 1 = 1");
    // Newest first; the id settles the order of messages registered at the same moment, so the
    // list does not shuffle between openings.
    OrdemDescrita = QStringLiteral("M.dtCadastro desc, M.idMensagem desc");
    LimiteDescrito = 100;

    edtDtInicio = CampoData(QStringLiteral("dtInicioCirculacao"), QStringLiteral("Início de Circulação"));
    edtDtInicio->setObjectName(QStringLiteral("edtDtInicio"));
    edtDtFim = CampoData(QStringLiteral("dtFimCirculacao"), QStringLiteral("Fim de Circulação"));
    edtDtFim->setObjectName(QStringLiteral("edtDtFim"));
    edtTitulo = CampoTexto(QStringLiteral("dsTitulo"), QStringLiteral("Título"));
    edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    edtTitulo->setMaxLength(100);
    CampoDescrito(QStringLiteral("dsTitulo")).apara = true;
    // The three types are a constant list written as a query, the form CampoLista takes. The keys
    // are what the message stores; tbtIncluiClick relies on key 1 being present.
    cbbTipo = CampoLista(QStringLiteral("nnTipoMensagem"), QStringLiteral("Tipo"),
                         QStringLiteral("select * from (values (1, 'Alerta   (Vermelha)'), (2, 'Informativa   (Amarela)'),"
                                        " (3, 'Convencional   (Verde)')) t(chave, texto) order by chave"));
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    chkAtiva = CampoMarca(QStringLiteral("flAtiva"), QStringLiteral("Mensagem Ativa"));
    chkAtiva->setObjectName(QStringLiteral("chkAtiva"));
    redMensagem = CampoMemo(QStringLiteral("dsMensagem"), QStringLiteral("Mensagem"));
    redMensagem->setObjectName(QStringLiteral("redMensagem"));
    // Author and registration date are placed on the form by hand, not as described fields. They
    // are for display: SetFields fills them and tbtIncluiClick clears them.
    lblAutor = Nomeado<QLabel>(tbsPrincipal, "lblAutor");
    edtDtCadastro = Nomeado<QLineEdit>(tbsPrincipal, "edtDtCadastro");
    edtDtCadastro->setReadOnly(true);
    FormularioDados()->addRow(lblAutor);
    FormularioDados()->addRow(QStringLiteral("Data de Cadastro"), edtDtCadastro);

    // The order matters: AplicaMascaraBusca treats index 0 as the period and CondicaoBusca treats
    // index 1 as the title. The title is preselected before the signal is connected, so the
    // matching mask is applied by the call at the end of the constructor.
    cmbLocalizaPor->addItems({QStringLiteral("Data de Cadastro"), QStringLiteral("Título")});
    cmbLocalizaPor->setCurrentIndex(1);
    chkSomenteAtivas = Nomeado<QCheckBox>(PNL, "chkSomenteAtivas", QStringLiteral("Somente Mensagens Ativas"));
    chkSomenteAtivas->setChecked(true);
    if (PNL->layout())
        PNL->layout()->addWidget(chkSomenteAtivas);
    AdicionaColunaGrade(QStringLiteral("Data de Cadastro"), QStringLiteral("Data de Cadastro"), 120, TDateTimeColumn);
    AdicionaColunaGrade(QStringLiteral("Título da Mensagem"), QStringLiteral("Título da Mensagem"), 350);
    AdicionaColunaGrade(QStringLiteral("Mensagem Ativa"), QStringLiteral("Mensagem Ativa"), 120);

    // ---- files
    tbsArquivos = Nomeado<QWidget>(nullptr, "tbsArquivos");
    // The page was created without a parent; addTab hands it to the tab widget, which owns it from
    // here on.
    pgcDados->addTab(tbsArquivos, QStringLiteral("Arquivos"));
    lsvArquivos = ui::NovaListaDeLinhas(tbsArquivos, {QStringLiteral("Arquivo")}, {500});
    lsvArquivos->setObjectName(QStringLiteral("lsvArquivos"));
    QHBoxLayout *h = paginaMensagem(tbsArquivos, lsvArquivos);
    btnIncluirArquivo = Nomeado<QPushButton>(tbsArquivos, "btnIncluirArquivo", QStringLiteral("Incluir Arquivo"));
    btnExcluirArquivo = Nomeado<QPushButton>(tbsArquivos, "btnExcluirArquivo", QStringLiteral("Excluir Arquivo"));
    h->addStretch(1);
    h->addWidget(btnIncluirArquivo);
    h->addWidget(btnExcluirArquivo);

    // ---- recipients
    tbsDestinatarios = Nomeado<QWidget>(nullptr, "tbsDestinatarios");
    pgcDados->addTab(tbsDestinatarios, QStringLiteral("Destinatários"));
    lsvDestinatarios = ui::NovaListaDeLinhas(tbsDestinatarios, {QStringLiteral("Tipo"), QStringLiteral("Nome")}, {120, 400});
    lsvDestinatarios->setObjectName(QStringLiteral("lsvDestinatarios"));
    h = paginaMensagem(tbsDestinatarios, lsvDestinatarios);
    chbMarcaTodosDestinatarios = Nomeado<QCheckBox>(tbsDestinatarios, "chbMarcaTodosDestinatarios",
                                                    QStringLiteral("Marca/desmarca todos"));
    btnIncluirDestinatario = Nomeado<QPushButton>(tbsDestinatarios, "btnIncluirDestinatario", QStringLiteral("Incluir"));
    btnExcluirDestinatario = Nomeado<QPushButton>(tbsDestinatarios, "btnExcluirDestinatario", QStringLiteral("Excluir"));
    h->addWidget(chbMarcaTodosDestinatarios);
    h->addStretch(1);
    h->addWidget(btnIncluirDestinatario);
    h->addWidget(btnExcluirDestinatario);

    // ---- readers
    tbsQuemLeu = Nomeado<QWidget>(nullptr, "tbsQuemLeu");
    pgcDados->addTab(tbsQuemLeu, QStringLiteral("Quem leu"));
    lsvQuemLeu = ui::NovaListaDeLinhas(
        tbsQuemLeu, {QStringLiteral("Data e Hora"), QStringLiteral("Usuário"), QStringLiteral("Nome do Usuário")}, {130, 120, 300});
    lsvQuemLeu->setObjectName(QStringLiteral("lsvQuemLeu"));
    paginaMensagem(tbsQuemLeu, lsvQuemLeu, QStringLiteral("(Lista somente para conferência)"));

    // The file dialog sits behind a function object, so it can be replaced by something that
    // returns paths without showing a window. An empty list means cancelled.
    EscolheArquivos = [](const QString &titulo, const QString &filtro) {
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), titulo, QString(), filtro);
    };

    // Each detail list is read again whenever its tab comes up, so it follows the message that is
    // current at that moment and costs no query while the tab stays closed.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        QWidget *w = pgcDados->widget(i);
        if (w == tbsDestinatarios)
            MontaDestinatarios();
        else if (w == tbsArquivos)
            MontaArquivos();
        else if (w == tbsQuemLeu)
            MontaQuemLeu();
    });
    connect(cmbLocalizaPor, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { AplicaMascaraBusca(); });
    // Bound to clicked, not toggled: the setChecked in tbtIncluiClick must not reopen the list in
    // the middle of an insertion.
    connect(chkSomenteAtivas, &QCheckBox::clicked, this, [this] { AbreLista(false); });
    connect(chbMarcaTodosDestinatarios, &QCheckBox::clicked, this,
            [this] { ui::MarcaLsv(lsvDestinatarios, chbMarcaTodosDestinatarios->isChecked()); });
    connect(btnIncluirDestinatario, &QPushButton::clicked, this, &TfrmCadMensagem::btnIncluirDestinatarioClick);
    connect(btnExcluirDestinatario, &QPushButton::clicked, this, &TfrmCadMensagem::btnExcluirDestinatarioClick);
    connect(btnIncluirArquivo, &QPushButton::clicked, this, &TfrmCadMensagem::btnIncluirArquivoClick);
    connect(btnExcluirArquivo, &QPushButton::clicked, this, &TfrmCadMensagem::btnExcluirArquivoClick);
    AplicaMascaraBusca();
}

void TfrmCadMensagem::AplicaMascaraBusca()
{
    // The mask is set before clearing, so the box ends up empty in its new format and a title
    // typed earlier is not squeezed into the date mask, or the reverse.
    EdtTextoLocaliza->setInputMask(cmbLocalizaPor->currentIndex() == 0 ? kMascaraPeriodo : QString());
    EdtTextoLocaliza->clear();
}

QString TfrmCadMensagem::FiltroFixo(QVariantMap &)
{
    // Condition added to the list whatever the search; an empty string adds none.
    return chkSomenteAtivas->isChecked() ? QStringLiteral("M.flAtiva") : QString();
}

// Builds the search condition as SQL text with named placeholders and puts their values in params.
// The title uses the text received; the period ignores it and reads the search box itself, because
// it depends on the fixed positions of the mask.
QString TfrmCadMensagem::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    if (item == 1) {
        params.insert(QStringLiteral("texto"), db::LikeContem(texto));
        return QStringLiteral("M.dsTitulo ilike :texto");
    }
    // "De: dd/mm/yyyy  até:  dd/mm/yyyy": the registration period, its end day included.
    const QString bruto = EdtTextoLocaliza->text();
    // "De: " takes 4 characters, so the first date starts at 4; its 10 characters plus the 8 of "
    // até:  " put the second at 22. A box not filled in completely gives text that does not parse,
    // and the check below catches it.
    const QDate de = QDate::fromString(bruto.mid(4, 10), QStringLiteral("dd/MM/yyyy"));
    const QDate ate = QDate::fromString(bruto.mid(22, 10), QStringLiteral("dd/MM/yyyy"));
    if (!de.isValid() || !ate.isValid()) {
        Local->MSG_OK(QStringLiteral("Informe um período de cadastro válido (dd/mm/aaaa)."), true);
        // A condition that matches nothing: after the warning the list comes back empty rather
        // than unfiltered.
        return QStringLiteral("false");
    }
    params.insert(QStringLiteral("de"), de);
    // The upper bound is the day after the end day, compared with "<", because dtCadastro carries
    // a time. With an end on the 31st the limit is midnight of the 1st, so a message from 23:50 on
    // the 31st is still found. An end before the start passes the validity check and finds
    // nothing.
    params.insert(QStringLiteral("ate"), ate.addDays(1));
    return QStringLiteral("M.dtCadastro >= :de and M.dtCadastro < :ate");
}

// True when there is a current message and the session user registered it. Someone else's message
// brings a warning; having no current message just returns false without one. Both the change and
// the save of a change depend on it.
bool TfrmCadMensagem::DoAutor()
{
    if (QRY.isEmpty() || QRY.eof())
        return false;
    if (QRY.fieldByName(QStringLiteral("idUsuarioCadastro")).asInteger() != Local->idUsuario) {
        Local->MSG_OK(kOutroAutor, true);
        return false;
    }
    return true;
}

void TfrmCadMensagem::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The base decides whether insertion really starts; if it did not, the fields still show the
    // current message and must not be touched.
    if (GetOp() != TOperacao::i)
        return;
    chkSomenteAtivas->setChecked(true);
    // A new message starts as type 1 and inactive, so it goes active only when the operator ticks
    // the box.
    cbbTipo->setCurrentIndex(ui::RetornaIndexComboBox(cbbTipo, 1));
    chkAtiva->setChecked(false);
    edtDtCadastro->clear();
    lblAutor->clear();
}

void TfrmCadMensagem::tbtAlteraClick()
{
    // Checked before the base enters edit mode, so another author's message never becomes editable
    // through this button.
    if (!DoAutor())
        return;
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
}

void TfrmCadMensagem::tbtGravaClick()
{
    // Shows the reason and puts the cursor in the field at fault. It returns nothing, which is why
    // the checks below can leave with "return recusa(...)" in one statement.
    auto recusa = [](const QString &msg, QWidget *campo) {
        Local->MSG_OK(msg, true);
        campo->setFocus();
    };
    // The author is tested again at the save of a change; an insertion has no earlier author to
    // compare. The field checks then run from top to bottom and stop at the first failure, so one
    // message appears at a time.
    if (GetOp() == TOperacao::u && !DoAutor())
        return;
    if (edtDtInicio->Vazia() || !edtDtInicio->Valida())
        return recusa(QStringLiteral("A data de Início de Circulação da mensagem digitada é inválida."), edtDtInicio);
    if (edtDtFim->Vazia() || !edtDtFim->Valida())
        return recusa(QStringLiteral("A data de Fim de Circulação da mensagem digitada é inválida."), edtDtFim);
    // Trimmed first, so a title of blanks counts as missing; the message text gets the same
    // treatment.
    if (edtTitulo->text().trimmed().isEmpty())
        return recusa(QStringLiteral("O Título da mensagem é obrigatório."), edtTitulo);
    if (redMensagem->toPlainText().trimmed().isEmpty())
        return recusa(QStringLiteral("O Texto da mensagem é obrigatório."), redMensagem);
    // The author and the registration time are the server's own (the session user, its clock).
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

void TfrmCadMensagem::SetInsert()
{
    // The base fills its parameters first; the two values that no input field carries are added
    // after them, and only for an insertion, since SetInsert is where they are supplied.
    TfrmCad_SPMestreDetalhe::SetInsert();
    SPI.addParam(QStringLiteral("dtCadastro"), db::ParamDir::In, Local->DataServidor());
    SPI.addParam(QStringLiteral("idUsuarioCadastro"), db::ParamDir::In, Local->idUsuario);
}

void TfrmCadMensagem::SetFields()
{
    TfrmCad_SPMestreDetalhe::SetFields();
    // Without a current record the fields cannot be read, so the author label and the date are
    // left as they are.
    if (QRY.isEmpty() || QRY.eof())
        return;
    lblAutor->setText(QStringLiteral("Autor da Mensagem: ") + QRY.fieldByName(QStringLiteral("nmUsuario")).asString().trimmed());
    edtDtCadastro->setText(QRY.fieldByName(QStringLiteral("dtCadastro")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// ---------------------------------------------------------------- recipients
void TfrmCadMensagem::MontaDestinatarios()
{
    lsvDestinatarios->clear();
    db::Query q;
    // A recipient row points to a user, a Vevev or a branch, and the first id that is not null
    // names the type. In coalesce the user's text becomes null as soon as login or name is null,
    // because || passes null on, and the next name is tried. "order by 3, 1" sorts by the shown
    // name, then by the row's id.
    q.setSQL(QStringLiteral(
        "select D.idDestinatarioMensagem,"
        "       case when D.idUsuario is not null then 'Usuário' when D.idVevev is not null then 'Vevev'"
        "            when D.idFilial is not null then 'Filial' else '' end as Tipo,"
        "       coalesce(trim(U.nmLogin) || ' - ' || trim(P.nmPessoa), G.nmVevev, F.nmFilial, '') as Nome"
        "  from tbgDestinatarioMensagem D"
        "  left join segUsuario U on U.idPessoa = D.idUsuario left join tbgPessoa P on P.idPessoa = U.idPessoa"
        "  left join segVevev G on G.idVevev = D.idVevev left join tbgFilial F on F.idFilial = D.idFilial"
        " where D.idMensagem = :msg order by 3, 1"));
    q.bind(QStringLiteral("msg"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsvDestinatarios, {q.fieldByName(QStringLiteral("Tipo")).asString().trimmed(),
                                                           q.fieldByName(QStringLiteral("Nome")).asString().trimmed()});
        // Key of the recipient row itself, not of the user or branch behind it; the deletion
        // procedure works with this id.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idDestinatarioMensagem")).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Fresh rows follow the "mark all" box, so the box and the list agree after a reload.
        it->setCheckState(0, chbMarcaTodosDestinatarios->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmCadMensagem::btnIncluirDestinatarioClick()
{
    // The message key is taken before the modal dialog opens, so the recipients go to the message
    // that was current when the button was pressed.
    const int mensagem = ChaveID;
    TfrmIncluirDestinatarioDaMensagem dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const auto tipo = dlg.TipoEscolhido();
    const QList<int> chaves = dlg.Chaves();
    ExecutaAcaoDetalhe([&](TAcao &a) {
        for (int chave : chaves) {
            // Gives the key to the parameter of the chosen type and null to the other two. With
            // Filial chosen and key 7, idUsuario and idVevev are null and idFilial is 7. The
            // procedure runs once per key, all within one detail action.
            auto valor = [&](TfrmIncluirDestinatarioDaMensagem::Tipo t) { return tipo == t ? QVariant(chave) : QVariant(); };
            a.proc(QStringLiteral("SPItbgDestinatarioMensagem2"),
                   {{QStringLiteral("idMensagem"), mensagem},
                    {QStringLiteral("idUsuario"), valor(TfrmIncluirDestinatarioDaMensagem::Usuario)},
                    {QStringLiteral("idVevev"), valor(TfrmIncluirDestinatarioDaMensagem::Vevev)},
                    {QStringLiteral("idFilial"), valor(TfrmIncluirDestinatarioDaMensagem::Filial)},
                    {QStringLiteral("idDestinatario"), saidaMensagem(), db::ParamDir::Out},
                    {QStringLiteral("Retorno"), saidaMensagem(), db::ParamDir::Out}});
        }
    });
    // Read again from the database, since the new rows need the ids generated there before they
    // can be deleted.
    MontaDestinatarios();
}

void TfrmCadMensagem::btnExcluirDestinatarioClick()
{
    const QList<int> marcados = ui::ChavesMarcadasLsv(lsvDestinatarios);
    if (marcados.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione pelo menos um destinatário para excluir."), true);
        lsvDestinatarios->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir os destinatários selecionados?")) != mrYes)
        return;
    ExecutaAcaoDetalhe([&](TAcao &a) {
        // One call per ticked row, inside the same detail action; the list is rebuilt afterwards.
        for (int d : marcados)
            a.proc(QStringLiteral("SPDtbgDestinatarioMensagem"),
                   {{QStringLiteral("idDestinatario"), d}, {QStringLiteral("Retorno"), saidaMensagem(), db::ParamDir::Out}});
    });
    MontaDestinatarios();
}

// ---------------------------------------------------------------- files
void TfrmCadMensagem::MontaArquivos()
{
    lsvArquivos->clear();
    // With no message in the query there is no key to search by, so the tab just stays empty.
    if (QRY.isEmpty())
        return;
    db::Query q;
    q.setSQL(QStringLiteral("select A.idArquivoMensagem, A.nmArquivo from tbgArquivoMensagem A"
                            " where A.idMensagem = :msg order by A.nmArquivo"));
    q.bind(QStringLiteral("msg"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString guardado = q.fieldByName(QStringLiteral("nmArquivo")).asString();
        auto *it = new QTreeWidgetItem(lsvArquivos, {mensagens::NomeExibido(guardado)});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idArquivoMensagem")).asInteger());
        // The list shows a readable name, but the web server knows the file by its stored name,
        // which btnExcluirArquivoClick needs to remove it.
        it->setData(0, Qt::UserRole + 1, guardado);
    }
}

void TfrmCadMensagem::btnIncluirArquivoClick()
{
    const QStringList escolha = EscolheArquivos(QStringLiteral("Abrir arquivo de retorno"), QStringLiteral("Todos os arquivos (*.*)"));
    if (escolha.isEmpty())
        return;
    const QString arquivo = escolha.first();   // only the first of several is sent
    const int mensagem = ChaveID;
    TUploadWeb web(Local->Ini.get());
    // Declared outside the try because the table row and the undo below both need the stored name.
    QString guardado;
    try {
        // The name is built from the server's time and the chosen file. Upload comes before the
        // table row: if the name or the upload fails, the handler stops with nothing recorded for
        // the message.
        guardado = mensagens::NomeGuardado(Local->DataServidor(), arquivo);
        web.Envia(arquivo, mensagens::PastaArquivosMensagem(), guardado);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    try {
        TAcao::Proc(QStringLiteral("SPItbgArquivoMensagem"), {{QStringLiteral("nmArquivo"), guardado},
                                                              {QStringLiteral("idMensagem"), mensagem},
                                                              {QStringLiteral("idArquivoMensagem"), saidaMensagem(), db::ParamDir::Out},
                                                              {QStringLiteral("Retorno"), saidaMensagem(), db::ParamDir::Out}});
    } catch (const std::exception &e) {
        // No row for the file: it leaves the web server again.
        try {
            // A failure of this removal is swallowed on purpose, so the operator sees the error
            // that stopped the registration and not the one from the undo.
            web.Apaga(mensagens::PastaArquivosMensagem(), guardado);
        } catch (const std::exception &) {
        }
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    MontaArquivos();
}

void TfrmCadMensagem::btnExcluirArquivoClick()
{
    QTreeWidgetItem *it = lsvArquivos->currentItem();
    // Deletion works on the highlighted row, not on ticks as in the recipients' tab, so it removes
    // one file at a time.
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Anexo que deseja excluir!"));
        lsvArquivos->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja excluir o Arquivo Selecionado?")) != mrYes)
        return;
    // The file leaves the web server first; its row only after that.
    try {
        TUploadWeb(Local->Ini.get()).Apaga(mensagens::PastaArquivosMensagem(), it->data(0, Qt::UserRole + 1).toString());
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        return;
    }
    try {
        TAcao::Proc(QStringLiteral("SPDtbgArquivoMensagem"), {{QStringLiteral("idArquivoMensagem"), it->data(0, Qt::UserRole)},
                                                              {QStringLiteral("Retorno"), saidaMensagem(), db::ParamDir::Out}});
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro ao Excluir o Arquivo"), true);
        return;
    }
    // Destroying the item also takes it out of the tree, so the list needs no reload. This point
    // is reached only when both the file and its row are gone.
    delete it;
}

// ---------------------------------------------------------------- readers
void TfrmCadMensagem::MontaQuemLeu()
{
    lsvQuemLeu->clear();
    if (QRY.isEmpty())
        return;
    db::Query q;
    // Inner joins: a reading is listed only when its user and person rows exist. The earliest
    // reading comes first.
    q.setSQL(QStringLiteral("select ML.idMensagemLida, ML.dtLeitura, trim(U.nmLogin) as nmLogin, trim(P.nmPessoa) as nmUsuario"
                            "  from tbgMensagemLida ML join segUsuario U on U.idPessoa = ML.idUsuario"
                            "  join tbgPessoa P on P.idPessoa = U.idPessoa"
                            " where ML.idMensagem = :msg order by ML.dtLeitura"));
    q.bind(QStringLiteral("msg"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(
            lsvQuemLeu, {q.fieldByName(QStringLiteral("dtLeitura")).asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                         q.fieldByName(QStringLiteral("nmLogin")).asString(), q.fieldByName(QStringLiteral("nmUsuario")).asString()});
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idMensagemLida")).asInteger());
    }
}
