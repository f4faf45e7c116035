#include "admin/sistemas/frmCadSistema.h"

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
const QString kPrograma = QStringLiteral("Quorvane");
}

TfrmCadSistema::TfrmCadSistema(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadSistema"));
    AplicaMetadados(this);
    DefineTabela(QStringLiteral("segSistema"), QStringLiteral("idSistema"));
    cmbLocalizaPor->addItem(QStringLiteral("Nome"));
    QtdAbasFixas = 1;

    pgcDados->setTabText(0, QStringLiteral("Cadastro"));
    auto *f = new QFormLayout(tbsPrincipal);
    edtNmSistema = new QLineEdit(tbsPrincipal);
    edtNmSistema->setMaxLength(50);
    f->addRow(QStringLiteral("Nome do Sistema"), edtNmSistema);
    auto *flags = new QHBoxLayout();
    chbFlTodasVersoesAtivas = new QCheckBox(QStringLiteral("Todas versões ativas"), tbsPrincipal);
    chbFlExibirNoPortal = new QCheckBox(QStringLiteral("Exibir no Portal Marvento"), tbsPrincipal);
    chbFlWindows = new QCheckBox(QStringLiteral("Aplicativo para Windows"), tbsPrincipal);
    chbFlWeb = new QCheckBox(QStringLiteral("Aplicativo Web"), tbsPrincipal);
    for (QCheckBox *c : {chbFlTodasVersoesAtivas, chbFlExibirNoPortal, chbFlWindows, chbFlWeb})
        flags->addWidget(c);
    f->addRow(flags);
    auto *titulo = new QLabel(QStringLiteral("MODELOS para serem usados na inclusão de novas versões (Utilize as máscaras <v1> <v2> <v3> e <v4>):"),
                              tbsPrincipal);
    titulo->setStyleSheet(QStringLiteral("color: red;"));
    f->addRow(titulo);
    auto modelo = [&](const QString &rotulo, const QString &dica) {
        auto *e = new QLineEdit(tbsPrincipal);
        e->setMaxLength(250);
        e->setPlaceholderText(dica);
        f->addRow(rotulo, e);
        return e;
    };
    edtDsArquivoOrigem1MODELO = modelo(QStringLiteral("Origem 1 do Arquivo de Instalação"),
                                       QStringLiteral("http://servidor/qor/downloads/Quorvane_<v1>_<v2>_<v3>_<v4>.exe"));
    edtDsArquivoOrigem2MODELO = modelo(QStringLiteral("Origem 2 do Arquivo de Instalação"),
                                       QStringLiteral("http://interno/qor/downloads/Quorvane_<v1>_<v2>_<v3>_<v4>.exe"));
    edtDsArquivoDestinoMODELO = modelo(QStringLiteral("Destino do Arquivo de Instalação"),
                                       QStringLiteral("Atualizações\\Quorvane_<v1>_<v2>_<v3>_<v4>.exe"));
    edtDsParametrosMODELO = modelo(QStringLiteral("Parâmetros de Execução do inst."), QStringLiteral("Ex: /SILENT"));
    edtDsWebOrigem1MODELO = modelo(QStringLiteral("Url de Origem do aplicativo Web"), QString());
    edtDsWebOrigem2MODELO = modelo(QStringLiteral("Url de Origem do aplicativo Web"), QString());

    tbsVersoes = new QWidget;
    auto *vv = new QVBoxLayout(tbsVersoes);
    vv->addWidget(new QLabel(QStringLiteral("Versões do sistema"), tbsVersoes));
    auto *bar = new QHBoxLayout();
    btnIncluirVersao = new QPushButton(QStringLiteral("Incluir"), tbsVersoes);
    btnAlterarVersao = new QPushButton(QStringLiteral("Alterar"), tbsVersoes);
    btnExcluirVersao = new QPushButton(QStringLiteral("Excluir"), tbsVersoes);
    btnAtivar = new QPushButton(QStringLiteral("Ativar"), tbsVersoes);
    btnDesativar = new QPushButton(QStringLiteral("Desativar"), tbsVersoes);
    btnVersaoMinima = new QPushButton(QStringLiteral("Versão Mínima"), tbsVersoes);
    for (QPushButton *b : {btnIncluirVersao, btnAlterarVersao, btnExcluirVersao, btnAtivar, btnDesativar, btnVersaoMinima})
        bar->addWidget(b);
    bar->addStretch();
    vv->addLayout(bar);
    lsvVersoes = new QTreeWidget(tbsVersoes);
    lsvVersoes->setRootIsDecorated(false);
    lsvVersoes->setHeaderLabels({QStringLiteral("Ativa"), QStringLiteral("Versão"), QStringLiteral("Data"), QStringLiteral("Descrição")});
    lsvVersoes->setColumnWidth(2, 100);
    lsvVersoes->setColumnWidth(3, 500);
    lsvVersoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vv->addWidget(lsvVersoes, 1);
    pgcDados->addTab(tbsVersoes, QStringLiteral("Versões"));

    tbsConfiguracao = new QWidget;
    auto *fc = new QFormLayout(tbsConfiguracao);
    fc->addRow(new QLabel(QStringLiteral("Configuração"), tbsConfiguracao));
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
    QToolButton *btnPastaSVN, *btnPastaInnoSetup, *btnArquivoISS;
    fc->addRow(QStringLiteral("Pasta raiz dos repositórios Git"), linha(edtCaminhoSVN, btnPastaSVN));
    cmbPastaSistemaSVN = new QComboBox(tbsConfiguracao);
    fc->addRow(QStringLiteral("Pasta deste Sistema no repositório"), cmbPastaSistemaSVN);
    fc->addRow(QStringLiteral("Pasta do programa cpack (vazio: o do sistema)"), linha(edtInnoSetup, btnPastaInnoSetup));
    fc->addRow(QStringLiteral("Configuração do pacote deste sistema (CPackConfig.cmake)"), linha(edtArquivoISS, btnArquivoISS));
    pgcDados->addTab(tbsConfiguracao, QStringLiteral("Configuração"));

    SPI.setProcName(QStringLiteral("SPIsegSistema"));
    SPI.addParam(QStringLiteral("idSistema"), db::ParamDir::Out);
    procedimentoSistema(SPI, false);
    SPU.setProcName(QStringLiteral("SPUsegSistema"));
    SPU.addParam(QStringLiteral("idSistema"));
    procedimentoSistema(SPU, true);
    SPD.setProcName(QStringLiteral("SPDsegSistema"));
    SPD.addParam(QStringLiteral("idSistema")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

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

    auto escolhePasta = [this](const QString &titulo, const QString &chave, QLineEdit *edt) {
        QString pasta = QFileDialog::getExistingDirectory(this, titulo, edt->text());
        if (pasta.isEmpty())
            return;
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        edt->setText(pasta);
        Local->Ini->WriteString(kPrograma, chave, pasta);
        tbsConfiguracaoShow();
    };
    connect(btnPastaSVN, &QToolButton::clicked, this,
            [=, this] { escolhePasta(QStringLiteral("Pasta Raiz do SVN"), QStringLiteral("Pasta Raiz do SVN"), edtCaminhoSVN); });
    connect(btnPastaInnoSetup, &QToolButton::clicked, this, [=, this] {
        escolhePasta(QStringLiteral("Pasta do programa Inno Setup"), QStringLiteral("Pasta do programa Inno Setup"), edtInnoSetup);
    });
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
        Configuracao.ArquivoDeProjetoInnoSetup = arquivo;
    });
}

void TfrmCadSistema::procedimentoSistema(db::StoredProc &sp, bool)
{
    for (const char *p : {"nmSistema", "dsAtualizacao", "dtLancamento", "nnVersao", "nnVersaoMinima", "dsArquivoOrigem1",
                          "dsArquivoOrigem2", "dsArquivoDestino", "dsParametros", "dsWebOrigem1", "dsWebOrigem2", "flAtiva",
                          "flExibirNoPortal", "flWeb", "flWindows"})
        sp.addParam(QString::fromLatin1(p));
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadSistema::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.clearParams();
    QRY.setSQL(QStringLiteral(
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
        " Where 1 = 1"));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral("   And S.idSistema = :idSistema"));
        QRY.bind(QStringLiteral("idSistema"), ChaveID);
    }
    if (op == TOperacao::l) {
        QRY.addSQL(QStringLiteral("   And S.nmSistema ilike :texto"));
        QRY.bind(QStringLiteral("texto"), db::LikeContem(EdtTextoLocaliza->text()));
    }
    QRY.addSQL(QStringLiteral(" Order By S.nmSistema"));
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" Limit 100"));
}

void TfrmCadSistema::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("nmSistema"), QStringLiteral("Nome"), 110, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("dsVersao"), QStringLiteral("Atualização"), 370, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("dtLancamento"), QStringLiteral("Dt. Lançamento"), 90, dbg, TDateColumn);
    ui::AdicionaColuna(QStringLiteral("nnVersao"), QStringLiteral("Versão Atual"), 70, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nnVersaoMinima"), QStringLiteral("Versão Mínima"), 70, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadSistema::SetInsert()
{
    db::StoredProc &sp = SPI;
    sp.setParam(QStringLiteral("nmSistema"), edtNmSistema->text().trimmed());
    for (const char *p : {"dsAtualizacao", "dtLancamento", "nnVersao", "nnVersaoMinima"})
        sp.setParam(QString::fromLatin1(p), QVariant());
    sp.setParam(QStringLiteral("dsArquivoOrigem1"), edtDsArquivoOrigem1MODELO->text());
    sp.setParam(QStringLiteral("dsArquivoOrigem2"), edtDsArquivoOrigem2MODELO->text());
    sp.setParam(QStringLiteral("dsArquivoDestino"), edtDsArquivoDestinoMODELO->text());
    sp.setParam(QStringLiteral("dsParametros"), edtDsParametrosMODELO->text());
    sp.setParam(QStringLiteral("dsWebOrigem1"), edtDsWebOrigem1MODELO->text());
    sp.setParam(QStringLiteral("dsWebOrigem2"), edtDsWebOrigem2MODELO->text());
    sp.setParam(QStringLiteral("flAtiva"), chbFlTodasVersoesAtivas->isChecked());
    sp.setParam(QStringLiteral("flExibirNoPortal"), chbFlExibirNoPortal->isChecked());
    sp.setParam(QStringLiteral("flWeb"), chbFlWeb->isChecked());
    sp.setParam(QStringLiteral("flWindows"), chbFlWindows->isChecked());
}

void TfrmCadSistema::SetUpdate()
{
    // The same fields on the update procedure.
    SetInsert();
    for (const db::ProcParam &p : SPI.params())
        if (p.dir == db::ParamDir::In)
            SPU.setParam(p.name, p.value);
    SPU.setParam(QStringLiteral("idSistema"), ChaveID);
}

void TfrmCadSistema::SetDelete() { SPD.setParam(QStringLiteral("idSistema"), ChaveID); }

void TfrmCadSistema::SetKey() { ChaveID = SPI.param(QStringLiteral("idSistema")).toInt(); }

void TfrmCadSistema::SetFields()
{
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idSistema")).asInteger();
    edtNmSistema->setText(QRY.fieldByName(QStringLiteral("nmSistema")).asString().trimmed());
    chbFlTodasVersoesAtivas->setChecked(QRY.fieldByName(QStringLiteral("flAtiva")).asBoolean());
    chbFlExibirNoPortal->setChecked(QRY.fieldByName(QStringLiteral("flExibirNoPortal")).asBoolean());
    chbFlWindows->setChecked(QRY.fieldByName(QStringLiteral("flWindows")).asBoolean());
    chbFlWeb->setChecked(QRY.fieldByName(QStringLiteral("flWeb")).asBoolean());
    edtDsArquivoOrigem1MODELO->setText(QRY.fieldByName(QStringLiteral("dsArquivoOrigem1")).asString().trimmed());
    edtDsArquivoOrigem2MODELO->setText(QRY.fieldByName(QStringLiteral("dsArquivoOrigem2")).asString().trimmed());
    edtDsArquivoDestinoMODELO->setText(QRY.fieldByName(QStringLiteral("dsArquivoDestino")).asString().trimmed());
    edtDsParametrosMODELO->setText(QRY.fieldByName(QStringLiteral("dsParametros")).asString().trimmed());
    edtDsWebOrigem1MODELO->setText(QRY.fieldByName(QStringLiteral("dsWebOrigem1")).asString().trimmed());
    edtDsWebOrigem2MODELO->setText(QRY.fieldByName(QStringLiteral("dsWebOrigem2")).asString().trimmed());
}

void TfrmCadSistema::Foco()
{
    edtNmSistema->setFocus();
    edtNmSistema->selectAll();
}

TModelosSistema TfrmCadSistema::Modelos() const
{
    return {edtDsArquivoOrigem1MODELO->text(), edtDsArquivoOrigem2MODELO->text(), edtDsArquivoDestinoMODELO->text(),
            edtDsParametrosMODELO->text(),     edtDsWebOrigem1MODELO->text(),     edtDsWebOrigem2MODELO->text()};
}

void TfrmCadSistema::MontaVersoes()
{
    Versoes = TVersaoSistema::Lista(ChaveID);
    lsvVersoes->clear();
    for (const TDadosVersao &v : Versoes) {
        QString notas = v.dsVersao.left(100);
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
    const int i = lsvVersoes->indexOfTopLevelItem(lsvVersoes->currentItem());
    return (i >= 0 && i < Versoes.size() && lsvVersoes->currentItem()->isSelected()) ? &Versoes[i] : nullptr;
}

void TfrmCadSistema::tbsConfiguracaoShow()
{
    if (!QRY.active() || QRY.isEmpty() || !Local->Ini)
        return;
    Configuracao = TConfiguracaoPublicacao::Le(*Local->Ini, kPrograma, QRY.fieldByName(QStringLiteral("nmSistema")).asString().trimmed(),
                                               QRY.fieldByName(QStringLiteral("nmArquivoInstalador")).asString());
    edtCaminhoSVN->setText(Configuracao.PastaRaizSVN);
    MontaPastasSVN();
    const int i = cmbPastaSistemaSVN->findText(Configuracao.nmPastaSistema);
    cmbPastaSistemaSVN->setCurrentIndex(i >= 0 ? i : 0);
    edtInnoSetup->setText(Configuracao.PastaDoProgramaInnoSetup);
    edtArquivoISS->setText(Configuracao.ArquivoDeProjetoInnoSetup);
}

void TfrmCadSistema::MontaPastasSVN()
{
    cmbPastaSistemaSVN->clear();
    cmbPastaSistemaSVN->addItem(QStringLiteral("-- SELECIONE UMA PASTA --"));
    if (edtCaminhoSVN->text().isEmpty())
        return;
    cmbPastaSistemaSVN->addItems(QDir(edtCaminhoSVN->text()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
}

void TfrmCadSistema::preparaDialogo(TfrmEditaVersaoSistema &d)
{
    tbsConfiguracaoShow();
    d.Configuracao = Configuracao;
    d.Modelos = Modelos();
    d.nmSistema = edtNmSistema->text().trimmed();
    // Centred over this screen.
    d.move(mapToGlobal(QPoint((width() - d.width()) / 2, (height() - d.height()) / 2)));
}

void TfrmCadSistema::btnIncluirVersaoClick()
{
    TfrmEditaVersaoSistema d(this);
    preparaDialogo(d);
    const TNumeroVersao proposta = TVersaoSistema::PropoeNumero(ChaveID);
    d.PreencheDe(TVersaoSistema::NovaVersao(ChaveID, d.Modelos, proposta, Local->DataServidor().date()));
    d.Incluindo = true;
    if ((ExecutaDialogo ? ExecutaDialogo(&d) : d.exec()) != 1)
        return;
    TDadosVersao v = d.Dados(ChaveID);
    TVersaoSistema::Inclui(v);
    if (!d.Sha256Enviado.isEmpty())
        TVersaoSistema::RegistraInstalador(v.idVersaoSistema, d.Sha256Enviado, d.AssinaturaEnviada);
    MontaVersoes();
}

void TfrmCadSistema::btnAlterarVersaoClick()
{
    const TDadosVersao *sel = VersaoSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione uma versão para alterar."), true);
        lsvVersoes->setFocus();
        return;
    }
    TfrmEditaVersaoSistema d(this);
    preparaDialogo(d);
    idVersaoSistema = sel->idVersaoSistema;
    const auto atual = TVersaoSistema::Le(idVersaoSistema);
    if (!atual)
        return;
    d.PreencheDe(*atual);
    d.Incluindo = false;
    if ((ExecutaDialogo ? ExecutaDialogo(&d) : d.exec()) != 1)
        return;
    TVersaoSistema::Altera(d.Dados(ChaveID));
    MontaVersoes();
}

void TfrmCadSistema::btnExcluirVersaoClick()
{
    const TDadosVersao *sel = VersaoSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione uma versão para excluir."), true);
        lsvVersoes->setFocus();
        return;
    }
    if (sel->flVersaoMinima) {
        Local->MSG_OK(TVersaoSistema::Exclui(*sel), true);
        lsvVersoes->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente EXCLUIR esta versão?")) != mrYes)
        return;
    const QString recusa = TVersaoSistema::Exclui(*sel);
    if (!recusa.isEmpty())
        Local->MSG_OK(recusa, true);
    MontaVersoes();
}

void TfrmCadSistema::btnAtivarClick(bool ativar)
{
    const TDadosVersao *sel = VersaoSelecionada();
    if (!sel) {
        Local->MSG_OK(ativar ? QStringLiteral("Selecione uma versão para ativar.") : QStringLiteral("Selecione uma versão para desativar."), true);
        lsvVersoes->setFocus();
        return;
    }
    if (!ativar && sel->flVersaoMinima) {
        Local->MSG_OK(TVersaoSistema::Ativa(*sel, false), true);
        lsvVersoes->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(ativar ? QStringLiteral("Deseja realmente ATIVAR esta versão?")
                                  : QStringLiteral("Deseja realmente DESATIVAR esta versão?")) != mrYes)
        return;
    const QString recusa = TVersaoSistema::Ativa(*sel, ativar);
    if (!recusa.isEmpty())
        Local->MSG_OK(recusa, true);
    MontaVersoes();
}

void TfrmCadSistema::btnVersaoMinimaClick()
{
    const TDadosVersao *sel = VersaoSelecionada();
    if (!sel) {
        Local->MSG_OK(QStringLiteral("Selecione uma versão para definir como versão mínima."), true);
        lsvVersoes->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente definir esta versão como a versão mínima?")) != mrYes)
        return;
    TVersaoSistema::DefineMinima(sel->idVersaoSistema);
    MontaVersoes();
}
