/*
 * Maintains the registered systems and, on two extra pages, each system's versions and this
 * workstation's release settings. The version page works on a list in memory read from the
 * database: a selected row is an index into it, and each change goes through TVersaoSistema and
 * ends by reading the list again. The settings page reads Config.ini and writes a choice back as
 * soon as it is made. The version dialog joins both: it receives the settings, the system's
 * address models and a version, and a confirmed result is saved here.
 */
#include "admin/sistemas/frmCadSistema.h"
#include "core/ui/LinhaDeBotoes.h"

#include "admin/sistemas/frmEditaVersaoSistema.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/util/IniFile.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadSistema);

namespace {
// Config.ini section for the folders that hold for all systems. The repository folder and package
// configuration of one system are written to a section named after that system.
const QString kPrograma = QStringLiteral("Quorvane");
}

TfrmCadSistema::TfrmCadSistema(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadSistema"));
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("nmSistema"), QStringLiteral("Nome"), 110);
    AdicionaColunaGrade(QStringLiteral("dsVersao"), QStringLiteral("Atualização"), 370);
    AdicionaColunaGrade(QStringLiteral("dtLancamento"), QStringLiteral("Dt. Lançamento"), 90, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("nnVersao"), QStringLiteral("Versão Atual"), 70);
    AdicionaColunaGrade(QStringLiteral("nnVersaoMinima"), QStringLiteral("Versão Mínima"), 70);
    DescreveTabela(QStringLiteral("segSistema"), QStringLiteral("idSistema"), QStringLiteral("SPIsegSistema"),
                   QStringLiteral("SPUsegSistema"), QStringLiteral("SPDsegSistema"));
    // The lateral joins pick one version per system, and being left joins they keep systems that
    // have none. "Versão Atual" is the active version with the highest key, not the highest
    // number; "Versão Mínima" must be active as well as marked minimum.
    SelectDescrito = QStringLiteral(
        " Select S.idSistema, S.nmSistema, S.dsArquivoOrigem1, S.dsArquivoOrigem2, S.dsArquivoDestino, S.dsParametros,"
        "        S.dsWebOrigem1, S.dsWebOrigem2, S.flAtiva, S.flExibirNoPortal, S.flWeb, S.flWindows, S.nmArquivoInstalador,"
        "        UV.dsVersao, UV.dtLancamento, UV.nnVersao, VM.nnVersao nnVersaoMinima"
        " From segSistema S"
        " Left Join Lateral (Select V.dsVersao, V.dtLancamento,"
        "                           concat_ws('.', V.nnVersao1, V.nnVersao2, V.nnVersao3, V.nnVersao4) nnVersao"
        "                      From segVersaoSistema V Where V.idSistema = S.idSistema And V.flAtiva"
        "                     Order By V.idVersaoSistema Desc Limit 1) UV On True"
        " Left Join Lateral (Select concat_ws('.', V.nnVersao1, V.nnVersao2, V.nnVersao3, V.nnVersao4) nnVersao"
        "                      From segVersaoSistema V Where V.idSistema = S.idSistema And V.flAtiva And V.flVersaoMinima"
        "                     Order By V.idVersaoSistema Desc Limit 1) VM On True"
        " Where 1 = 1");
    OrdemDescrita = QStringLiteral("S.nmSistema");
    // The versions are written on their own page: the record's procedures take them empty.
    for (const char *p : {"dsAtualizacao", "dtLancamento", "nnVersao", "nnVersaoMinima"})
        ParametrosFixos.append({QString::fromLatin1(p), QVariant()});
    AdicionaBusca(QStringLiteral("Nome"), QStringLiteral("S.nmSistema ilike :texto"));
    QtdAbasFixas = 1;

    pgcDados->setTabText(0, QStringLiteral("Cadastro"));
    edtNmSistema = CampoTexto(QStringLiteral("nmSistema"), QStringLiteral("Nome do Sistema"));
    edtNmSistema->setMaxLength(50);
    CampoDescrito(QStringLiteral("nmSistema")).apara = true;
    chbFlTodasVersoesAtivas = CampoMarca(QStringLiteral("flAtiva"), QStringLiteral("Todas versões ativas"));
    chbFlExibirNoPortal = CampoMarca(QStringLiteral("flExibirNoPortal"), QStringLiteral("Exibir no Portal Marvento"));
    chbFlWindows = CampoMarca(QStringLiteral("flWindows"), QStringLiteral("Aplicativo para Windows"));
    chbFlWeb = CampoMarca(QStringLiteral("flWeb"), QStringLiteral("Aplicativo Web"));
    auto *titulo = new QLabel(QStringLiteral("MODELOS para serem usados na inclusão de novas versões (Utilize as máscaras <v1> <v2> <v3> e <v4>):"),
                              tbsPrincipal);
    titulo->setStyleSheet(QStringLiteral("color: red;"));
    FormularioDados()->addRow(titulo);
    // The limit applies to the model, marks included. Each four-character mark shrinks to at most
    // two digits for a valid number, so an address built from a 250-character model stays within
    // 250.
    auto modelo = [&](const char *coluna, const QString &rotulo, const QString &dica) {
        QLineEdit *e = CampoTexto(QString::fromLatin1(coluna), rotulo);
        e->setMaxLength(250);
        e->setPlaceholderText(dica);
        return e;
    };
    edtDsArquivoOrigem1MODELO = modelo("dsArquivoOrigem1", QStringLiteral("Origem 1 do Arquivo de Instalação"),
                                       QStringLiteral("http://servidor/qor/downloads/Quorvane_<v1>_<v2>_<v3>_<v4>.exe"));
    edtDsArquivoOrigem2MODELO = modelo("dsArquivoOrigem2", QStringLiteral("Origem 2 do Arquivo de Instalação"),
                                       QStringLiteral("http://interno/qor/downloads/Quorvane_<v1>_<v2>_<v3>_<v4>.exe"));
    edtDsArquivoDestinoMODELO = modelo("dsArquivoDestino", QStringLiteral("Destino do Arquivo de Instalação"),
                                       QStringLiteral("Atualizações\\Quorvane_<v1>_<v2>_<v3>_<v4>.exe"));
    edtDsParametrosMODELO = modelo("dsParametros", QStringLiteral("Parâmetros de Execução do inst."), QStringLiteral("Ex: /SILENT"));
    edtDsWebOrigem1MODELO = modelo("dsWebOrigem1", QStringLiteral("Url de Origem do aplicativo Web"), QString());
    edtDsWebOrigem2MODELO = modelo("dsWebOrigem2", QStringLiteral("Url de Origem do aplicativo Web"), QString());
    for (const char *c : {"dsArquivoOrigem1", "dsArquivoOrigem2", "dsArquivoDestino", "dsParametros", "dsWebOrigem1", "dsWebOrigem2"})
        CampoDescrito(QString::fromLatin1(c)).apara = true;

    tbsVersoes = new QWidget;
    auto *vv = new QVBoxLayout(tbsVersoes);
    vv->addWidget(new QLabel(QStringLiteral("Versões do sistema"), tbsVersoes));
    auto *bar = new TLinhaDeBotoes(tbsVersoes, {{QStringLiteral("btnIncluirVersao"), QStringLiteral("Incluir")},
                                                {QStringLiteral("btnAlterarVersao"), QStringLiteral("Alterar")},
                                                {QStringLiteral("btnExcluirVersao"), QStringLiteral("Excluir")},
                                                {QStringLiteral("btnAtivar"), QStringLiteral("Ativar")},
                                                {QStringLiteral("btnDesativar"), QStringLiteral("Desativar")},
                                                {QStringLiteral("btnVersaoMinima"), QStringLiteral("Versão Mínima")}});
    // The indexes follow the order of the button list above. Inserting a button in the middle
    // shifts the ones after it and would give them the wrong actions.
    btnIncluirVersao = (*bar)[0];
    btnAlterarVersao = (*bar)[1];
    btnExcluirVersao = (*bar)[2];
    btnAtivar = (*bar)[3];
    btnDesativar = (*bar)[4];
    btnVersaoMinima = (*bar)[5];
    bar->addStretch();
    vv->addLayout(bar);
    lsvVersoes = ui::NovaListaDeLinhas(tbsVersoes, {QStringLiteral("Ativa"), QStringLiteral("Versão"), QStringLiteral("Data"),
                                                    QStringLiteral("Descrição")});
    lsvVersoes->setColumnWidth(2, 100);
    lsvVersoes->setColumnWidth(3, 500);
    vv->addWidget(lsvVersoes, 1);
    pgcDados->addTab(tbsVersoes, QStringLiteral("Versões"));

    tbsConfiguracao = new QWidget;
    auto *fc = new QFormLayout(tbsConfiguracao);
    fc->addRow(new QLabel(QStringLiteral("Configuração"), tbsConfiguracao));
    // Fills the caller's edit and button through the references and returns the row's layout. The
    // edit is read-only, so a path changes only through the "..." button, whose handler also saves
    // it.
    auto linha = [&](QLineEdit *&e, QToolButton *&b) {
        auto *h = new QHBoxLayout();
        e = new QLineEdit(tbsConfiguracao);
        e->setReadOnly(true);
        b = new QToolButton(tbsConfiguracao);
        b->setText(QStringLiteral("..."));
        h->addWidget(e);
        h->addWidget(b);
        return h;
    };
    // Locals are enough: the buttons belong to the page, and after the constructor only their
    // connections use them.
    QToolButton *btnPastaSVN, *btnPastaInnoSetup, *btnArquivoISS;
    fc->addRow(QStringLiteral("Pasta raiz dos repositórios Git"), linha(edtCaminhoSVN, btnPastaSVN));
    cmbPastaSistemaSVN = new QComboBox(tbsConfiguracao);
    fc->addRow(QStringLiteral("Pasta deste Sistema no repositório"), cmbPastaSistemaSVN);
    fc->addRow(QStringLiteral("Pasta do programa cpack (vazio: o do sistema)"), linha(edtInnoSetup, btnPastaInnoSetup));
    fc->addRow(QStringLiteral("Configuração do pacote deste sistema (CPackConfig.cmake)"), linha(edtArquivoISS, btnArquivoISS));
    pgcDados->addTab(tbsConfiguracao, QStringLiteral("Configuração"));


    // Each page loads when it is opened, so moving between systems does not query versions nobody
    // looks at. Pages are recognised by widget rather than by index, which keeps this right if
    // tabs are added or moved.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsVersoes && QRY.active() && !QRY.isEmpty())
            MontaVersoes();
        else if (pgcDados->widget(i) == tbsConfiguracao)
            tbsConfiguracaoShow();
    });
    connect(btnIncluirVersao, &QPushButton::clicked, this, [this] { btnIncluirVersaoClick(); });
    connect(btnAlterarVersao, &QPushButton::clicked, this, [this] { btnAlterarVersaoClick(); });
    connect(lsvVersoes, &QTreeWidget::itemDoubleClicked, this, [this] { btnAlterarVersaoClick(); });
    connect(btnExcluirVersao, &QPushButton::clicked, this, [this] { btnExcluirVersaoClick(); });
    connect(btnAtivar, &QPushButton::clicked, this, [this] { btnAtivarClick(true); });
    connect(btnDesativar, &QPushButton::clicked, this, [this] { btnAtivarClick(false); });
    connect(btnVersaoMinima, &QPushButton::clicked, this, [this] { btnVersaoMinimaClick(); });

    // Shared by the two folder settings that go into the program's section. Cancelling the dialog
    // returns an empty path and changes nothing.
    auto escolhePasta = [this](const QString &titulo, const QString &chave, QLineEdit *edt) {
        QString pasta = QFileDialog::getExistingDirectory(this, titulo, edt->text());
        if (pasta.isEmpty())
            return;
        // Stores the folder with exactly one closing slash: /work/repos becomes /work/repos/,
        // while a drive root such as C:/ already has it.
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        edt->setText(pasta);
        Local->Ini->WriteString(kPrograma, chave, pasta);
        // Reads everything back from the Ini, so Configuracao matches what was saved and the
        // folder combo lists the contents of a new root.
        tbsConfiguracaoShow();
    };
    // The second text is the Ini key, not a label: rewording it would write the folder under
    // another key. The lambda copies escolhePasta, which is a local of this constructor.
    connect(btnPastaSVN, &QToolButton::clicked, this,
            [=, this] { escolhePasta(QStringLiteral("Pasta Raiz do SVN"), QStringLiteral("Pasta Raiz do SVN"), edtCaminhoSVN); });
    connect(btnPastaInnoSetup, &QToolButton::clicked, this, [=, this] {
        escolhePasta(QStringLiteral("Pasta do programa Inno Setup"), QStringLiteral("Pasta do programa Inno Setup"), edtInnoSetup);
    });
    // The activated signal comes only from a choice by the user, so filling the combo in
    // tbsConfiguracaoShow does not write to the Ini. Index 0 is the "select a folder" entry and is
    // never saved.
    connect(cmbPastaSistemaSVN, &QComboBox::activated, this, [this](int i) {
        if (i <= 0 || QRY.isEmpty())
            return;
        Configuracao.nmPastaSistema = cmbPastaSistemaSVN->itemText(i);
        Local->Ini->WriteString(edtNmSistema->text().trimmed(), QStringLiteral("Pasta do sistema no SVN"),
                                Configuracao.nmPastaSistema);
    });
    connect(btnArquivoISS, &QToolButton::clicked, this, [this] {
        const QString arquivo = QFileDialog::getOpenFileName(
            this, QStringLiteral("Selecione a configuração do pacote (CPackConfig.cmake)"), Configuracao.PastaDoSistema(),
            QStringLiteral("Configuração do CPack (*.cmake);;Todos os arquivos (*)"));
        if (arquivo.isEmpty())
            return;
        edtArquivoISS->setText(arquivo);
        Local->Ini->WriteString(edtNmSistema->text().trimmed(), QStringLiteral("Arquivo de Projeto do Inno Setup"), arquivo);
        // Kept in step by hand, because unlike the folder choices this one does not reload the
        // settings from the Ini.
        Configuracao.ArquivoDeProjetoInnoSetup = arquivo;
    });
}

TModelosSistema TfrmCadSistema::Modelos() const
{
    // The order must match the fields of TModelosSistema. All six are strings, so a swap would
    // compile and put addresses in the wrong columns. The values come from the edits, so changes
    // not yet saved already apply to a new version.
    return {edtDsArquivoOrigem1MODELO->text(), edtDsArquivoOrigem2MODELO->text(), edtDsArquivoDestinoMODELO->text(),
            edtDsParametrosMODELO->text(),     edtDsWebOrigem1MODELO->text(),     edtDsWebOrigem2MODELO->text()};
}

void TfrmCadSistema::MontaVersoes()
{
    // Versoes and the list widget are rebuilt together, row for row, because VersaoSelecionada
    // uses the row's position as an index. Replacing Versoes also invalidates pointers taken from
    // it earlier.
    Versoes = TVersaoSistema::Lista(ChaveID);
    lsvVersoes->clear();
    for (const TDadosVersao &v : Versoes) {
        QString notas = v.dsVersao.left(100);
        // Line breaks become spaces so that a row keeps a single line; the full notes remain in
        // Versoes.
        notas.replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto *it = new QTreeWidgetItem(lsvVersoes, {v.flAtiva ? QStringLiteral("Sim") : QStringLiteral("Não"), v.numero.texto(),
                                                    v.dtLancamento.toString(QStringLiteral("dd/MM/yyyy")), notas});
        it->setData(0, Qt::UserRole, v.idVersaoSistema);
        if (v.flVersaoMinima)
            for (int c = 0; c < 4; ++c)
                it->setForeground(c, QBrush(Qt::red));
    }
}

const TDadosVersao *TfrmCadSistema::VersaoSelecionada() const
{
    // Without a current item the index is -1 and the test ends before the item is used. A row can
    // be current without being selected, and that counts as no choice. The pointer returned leads
    // into Versoes and holds until the next MontaVersoes.
    const int i = lsvVersoes->indexOfTopLevelItem(lsvVersoes->currentItem());
    return (i >= 0 && i < Versoes.size() && lsvVersoes->currentItem()->isSelected()) ? &Versoes[i] : nullptr;
}

void TfrmCadSistema::tbsConfiguracaoShow()
{
    // Without an open record or an Ini, the earlier settings and the fields stay as they were.
    if (!QRY.active() || QRY.isEmpty() || !Local->Ini)
        return;
    Configuracao = TConfiguracaoPublicacao::Le(*Local->Ini, kPrograma, QRY.fieldByName(QStringLiteral("nmSistema")).asString().trimmed(),
                                               QRY.fieldByName(QStringLiteral("nmArquivoInstalador")).asString());
    edtCaminhoSVN->setText(Configuracao.PastaRaizSVN);
    // Needs the root folder already in its edit, since MontaPastasSVN reads it from there, and
    // must run before findText, which searches the entries it adds.
    MontaPastasSVN();
    const int i = cmbPastaSistemaSVN->findText(Configuracao.nmPastaSistema);
    // A folder that is not saved or no longer exists under the root falls back to the "select a
    // folder" entry.
    cmbPastaSistemaSVN->setCurrentIndex(i >= 0 ? i : 0);
    edtInnoSetup->setText(Configuracao.PastaDoProgramaInnoSetup);
    edtArquivoISS->setText(Configuracao.ArquivoDeProjetoInnoSetup);
}

void TfrmCadSistema::MontaPastasSVN()
{
    cmbPastaSistemaSVN->clear();
    cmbPastaSistemaSVN->addItem(QStringLiteral("-- SELECIONE UMA PASTA --"));
    // An empty path would make QDir list the program's current directory, so only the first entry
    // stays.
    if (edtCaminhoSVN->text().isEmpty())
        return;
    cmbPastaSistemaSVN->addItems(QDir(edtCaminhoSVN->text()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
}

void TfrmCadSistema::preparaDialogo(TfrmEditaVersaoSistema &d)
{
    // Reloads the settings here because the user may never have opened the configuration page,
    // where they are otherwise read.
    tbsConfiguracaoShow();
    d.Configuracao = Configuracao;
    d.Modelos = Modelos();
    d.nmSistema = edtNmSistema->text().trimmed();
    // Centred over this screen.
    d.move(mapToGlobal(QPoint((width() - d.width()) / 2, (height() - d.height()) / 2)));
}

// Gives the selected version or shows why there is none, so callers only test for null. The
// pointer has the same short life as the one from VersaoSelecionada.
const TDadosVersao *TfrmCadSistema::versaoParaAcao(const QString &acao)
{
    const TDadosVersao *sel = VersaoSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione uma versão para %1.").arg(acao), true);
        lsvVersoes->setFocus();
    }
    return sel;
}

bool TfrmCadSistema::executaDialogo(TfrmEditaVersaoSistema &d)
{
    // Uses the ExecutaDialogo function when one is set and the dialog's own exec() otherwise.
    // Either way only the result 1 counts as confirmed.
    return (ExecutaDialogo ? ExecutaDialogo(&d) : d.exec()) == 1;
}

void TfrmCadSistema::mudaVersao(bool recusada, const QString &pergunta, const std::function<QString()> &muda)
{
    // The minimum version is refused at once, with the rule's own message.
    if (recusada) {
        // Runs muda() without asking, which changes nothing only because Exclui and Ativa return
        // their message before touching the database. The condition passed as recusada must
        // therefore be the same one those functions test; if it were wider, the change would
        // happen unconfirmed.
        Local->MSG_OK(muda(), true);
        lsvVersoes->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(pergunta) != mrYes)
        return;
    // Must run before MontaVersoes: the lambdas hold a pointer into Versoes, which the reload
    // replaces.
    const QString recusa = muda();
    if (!recusa.isEmpty())
        Local->MSG_OK(recusa, true);
    // Reloads after a refusal too, since a refusal by the server suggests that the row shown is
    // out of date.
    MontaVersoes();
}

void TfrmCadSistema::btnIncluirVersaoClick()
{
    TfrmEditaVersaoSistema d(this);
    preparaDialogo(d);
    const TNumeroVersao proposta = TVersaoSistema::PropoeNumero(ChaveID);
    // The dialog starts with the addresses already filled in for the proposed number. The release
    // date is the server's, so a wrong clock on the workstation does not matter.
    d.PreencheDe(TVersaoSistema::NovaVersao(ChaveID, d.Modelos, proposta, Local->DataServidor().date()));
    d.Incluindo = true;
    if (!executaDialogo(d))
        return;
    // A named variable is needed because Inclui writes the new key into it.
    TDadosVersao v = d.Dados(ChaveID);
    TVersaoSistema::Inclui(v);
    // The row has no key until Inclui returns, so a digest and signature brought back by the
    // dialog can only be recorded now. Without an upload the digest is empty and this is skipped.
    if (!d.Sha256Enviado.isEmpty())
        TVersaoSistema::RegistraInstalador(v.idVersaoSistema, d.Sha256Enviado, d.AssinaturaEnviada);
    MontaVersoes();
}

void TfrmCadSistema::btnAlterarVersaoClick()
{
    const TDadosVersao *sel = versaoParaAcao(QStringLiteral("alterar"));
    if (!sel)
        return;
    TfrmEditaVersaoSistema d(this);
    preparaDialogo(d);
    // The key is copied because the dialog needs the stored row, not the listed one, which may be
    // out of date.
    idVersaoSistema = sel->idVersaoSistema;
    const auto atual = TVersaoSistema::Le(idVersaoSistema);
    // The version was deleted after the list was loaded, so there is nothing to edit.
    if (!atual)
        return;
    d.PreencheDe(*atual);
    d.Incluindo = false;
    if (!executaDialogo(d))
        return;
    // Reached only after confirmation; a cancelled dialog leaves both the row and the list
    // untouched.
    TVersaoSistema::Altera(d.Dados(ChaveID));
    MontaVersoes();
}

void TfrmCadSistema::btnExcluirVersaoClick()
{
    if (const TDadosVersao *sel = versaoParaAcao(QStringLiteral("excluir")))
        mudaVersao(sel->flVersaoMinima, QStringLiteral("Deseja realmente EXCLUIR esta versão?"),
                   [sel] { return TVersaoSistema::Exclui(*sel); });
}

void TfrmCadSistema::btnAtivarClick(bool ativar)
{
    if (const TDadosVersao *sel = versaoParaAcao(ativar ? QStringLiteral("ativar") : QStringLiteral("desativar")))
        mudaVersao(!ativar && sel->flVersaoMinima,
                   ativar ? QStringLiteral("Deseja realmente ATIVAR esta versão?")
                          : QStringLiteral("Deseja realmente DESATIVAR esta versão?"),
                   [sel, ativar] { return TVersaoSistema::Ativa(*sel, ativar); });
}

void TfrmCadSistema::btnVersaoMinimaClick()
{
    const TDadosVersao *sel = versaoParaAcao(QStringLiteral("definir como versão mínima"));
    if (!sel)
        return;
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente definir esta versão como a versão mínima?")) != mrYes)
        return;
    // Does not go through mudaVersao, because DefineMinima returns no message: a failure leaves as
    // an exception and the reload is skipped.
    TVersaoSistema::DefineMinima(sel->idVersaoSistema);
    // Reads the flags again, so the red rows follow what the database now holds.
    MontaVersoes();
}
