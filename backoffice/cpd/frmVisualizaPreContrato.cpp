/*
 * Loads the sale behind a request and spreads it over tabs of labels and lists. MontaQry must run
 * first: it sets QRY, which the labels read through Campo, and ChaveID, which the list queries
 * bind. Labels are registered by column name as they are built, so one loop can fill them; the
 * lists are queried when their tab is selected. Clicking the "Possui Contrato" value lets the user
 * tie the sale to an existing contract, after which the sale is read again and the open contract
 * windows are pointed at that contract.
 */
#include "backoffice/cpd/frmVisualizaPreContrato.h"

#include "backoffice/atendimento/ConversaoVenda.h"
#include "backoffice/cpd/frmAlteraTipoVenda.h"
#include "booklets/telas/frmCadDispensa.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/MessageSink.h"
#include "core/util/FormatosBR.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Folder handed over with the stored names, both for a single download and for the viewer.
const QString kPastaNuvemPreContrato = QStringLiteral("pre-contrato/");
// Window titles by which dbtxtdsServicoClick finds the open contract windows it has to reload.
const QStringList kJanelasContratoRevisao = {QStringLiteral("Cadastro de Contratos"),
                                      QStringLiteral("Cadastro de Contratos - JANELA AUXILIAR")};

// Gives the lists of this window the same flat, single-selection look. The caller still has to add
// the list to a layout.
QTreeWidget *novaListaRevisao(QWidget *pai, const char *nome, const QStringList &colunas)
{
    auto *l = new QTreeWidget(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setAlternatingRowColors(true);
    cpd::TfrmVisualizadorCPD::PreparaLista(l);
    return l;
}

// Turns a column value into the text shown: dates as dd/MM/yyyy without the time, booleans as SIM
// or NÃO, the rest trimmed. A sale at 14:30 on 5 March 2024 becomes "05/03/2024".
QString textoRevisao(const QVariant &v)
{
    // Tested before the types because a null can still carry one: a null boolean would otherwise
    // read as "NÃO" instead of blank.
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    return v.toString().trimmed();
}

} // namespace

TfrmVisualizaPreContrato::TfrmVisualizaPreContrato(QWidget *parent)
    : TfrmVisualizadorCPD(QStringLiteral("frmVisualizaPreContrato"), QStringLiteral("Pré-Contrato"), true, parent)
{
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    pgc1->setTabPosition(QTabWidget::South);
    Area->addWidget(pgc1);

    // The page becomes a tab at once, so the order of these calls is the order of the tabs.
    auto pagina = [this](const char *nome, const QString &titulo) {
        auto *w = new QWidget(pgc1);
        w->setObjectName(QString::fromLatin1(nome));
        pgc1->addTab(w, titulo);
        return w;
    };
    // Puts a scroll area in the page and returns the grid of the widget inside it. Labels must be
    // created on that inner widget, which callers get with g->parentWidget(), or they would not
    // scroll with the grid.
    auto grade = [](QWidget *w) {
        auto *rolagem = new QScrollArea(w);
        rolagem->setWidgetResizable(true);
        auto *dentro = new QWidget(rolagem);
        auto *g = new QGridLayout(dentro);
        g->setHorizontalSpacing(6);
        rolagem->setWidget(dentro);
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(2, 2, 2, 2);
        v->addWidget(rolagem);
        return g;
    };

    // ---- "Dados do Pré-Contrato"
    ts1 = pagina("ts1", QStringLiteral("Dados do Pré-Contrato"));
    {
        QGridLayout *g = grade(ts1);
        QWidget *d = g->parentWidget();
        // Each row holds two caption and value pairs, at columns 0 and 2. The row moves on only
        // with the l++ of the second pair, which still passes the old number: dtRegistro and
        // Solicitante share row 0, Funcionario and nmPromocao row 1.
        int l = 0;
        valor(d, g, l, 0, QStringLiteral("Data do Registro: "), QStringLiteral("dtRegistro"));
        valor(d, g, l++, 2, QStringLiteral("Usuário: "), QStringLiteral("Solicitante"));
        valor(d, g, l, 0, QStringLiteral("Funcionário:"), QStringLiteral("Funcionario"));
        valor(d, g, l++, 2, QStringLiteral("Promoção:"), QStringLiteral("nmPromocao"));
        valor(d, g, l, 0, QStringLiteral("Nome:"), QStringLiteral("nmCliente"));
        valor(d, g, l++, 2, QStringLiteral("Nasc:"), QStringLiteral("dtNascimento"));
        valor(d, g, l, 0, QStringLiteral("Estado Civil:"), QStringLiteral("dsEstadoCivil"));
        valor(d, g, l++, 2, QStringLiteral("CPF:"), QStringLiteral("cdCPF"));
        valor(d, g, l, 0, QStringLiteral("RG:"), QStringLiteral("cdRG"));
        valor(d, g, l++, 2, QStringLiteral("Telefones:"), QStringLiteral("cdTelefones"));
        valor(d, g, l, 0, QStringLiteral("Fone SMS:"), QStringLiteral("cdFoneSMSMascara"));
        valor(d, g, l++, 2, QStringLiteral("Religião:"), QStringLiteral("nmReligiao"));
        valor(d, g, l, 0, QStringLiteral("Profissão:"), QStringLiteral("nmProfissao"));
        valor(d, g, l++, 2, QStringLiteral("Apelido:"), QStringLiteral("dsApelido"));
        valor(d, g, l, 0, QStringLiteral("E-mail:"), QStringLiteral("dsEmail"));
        valor(d, g, l++, 2, QStringLiteral("Sexo:"), QStringLiteral("nmSexo"));
        valor(d, g, l, 0, QStringLiteral("Observações:"), QStringLiteral("dsOBS"));
        valor(d, g, l++, 2, QStringLiteral("Pgto Domicílio:"), QStringLiteral("dsDomicilio"));
        valor(d, g, l, 0, QStringLiteral("Última Publicidade:"), QStringLiteral("dsUltimaPublicidade"));
        valor(d, g, l++, 2, QStringLiteral("Última Publicidade 2:"), QStringLiteral("dsUltimaPublicidade2"));
        valor(d, g, l, 0, QStringLiteral("Dia Pgto:"), QStringLiteral("nnDiaPgto"));
        valor(d, g, l++, 2, QStringLiteral("Nº Contrato: "), QStringLiteral("cdContrato"));
        valor(d, g, l, 0, QStringLiteral("Dt. Venda: "), QStringLiteral("dtVenda"));
        valor(d, g, l++, 2, QStringLiteral("Filial Administrativa: "), QStringLiteral("nmFilialAdministrativa"));
        valor(d, g, l, 0, QStringLiteral("Filial:"), QStringLiteral("nmFilial"));
        valor(d, g, l++, 2, QStringLiteral("Tipo Venda: "), QStringLiteral("nmTipoVenda"));
        valor(d, g, l, 0, QStringLiteral("Possui Contrato: "), QStringLiteral("possuiContrato"));
        valor(d, g, l++, 2, QStringLiteral("Pgto Boleto:"), QStringLiteral("dsGeraBoleto"));
        // Kept as a member because its text depends on idConvenio as well as on its own column.
        lblEmpresaConvenio = valor(d, g, l, 0, QStringLiteral("Empresa Convênio:"), QStringLiteral("nmConvenio"));
        valor(d, g, l++, 2, QStringLiteral("Assinatura Eletrônica:"), QStringLiteral("dsAssinaturaEletronica"));
        lblNovaDispensa = new QLabel(QStringLiteral("<u>SOLICITAÇÃO DISPENSA</u>"), d);
        lblNovaDispensa->setObjectName(QStringLiteral("lblNovaDispensa"));
        lblNovaDispensa->setStyleSheet(QStringLiteral("color: blue;"));
        lblNovaDispensa->setCursor(Qt::PointingHandCursor);
        lblNovaDispensa->setVisible(false);
        // A QLabel has no click signal, so eventFilter turns the mouse release into one.
        lblNovaDispensa->installEventFilter(this);
        // The link and the warning share row l, two columns each, so l does not advance between
        // them.
        g->addWidget(lblNovaDispensa, l, 0, 1, 2);
        lblOSDireitosSuspensos = new QLabel(QStringLiteral("ATENÇÃO: Este contrato possui OS com Direitos Suspensos!"), d);
        lblOSDireitosSuspensos->setObjectName(QStringLiteral("lblOSDireitosSuspensos"));
        lblOSDireitosSuspensos->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        lblOSDireitosSuspensos->setVisible(false);
        g->addWidget(lblOSDireitosSuspensos, l, 2, 1, 2);
        // The empty row below takes the spare height and keeps the fields together at the top.
        g->setRowStretch(l + 1, 1);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        // These are the captions, not the values; RotulosDaPessoa rewrites them for a person or a
        // company. They exist only once the valor calls above have run.
        lblCPF = Rotulo(QStringLiteral("cdCPF"));
        lblApelido = Rotulo(QStringLiteral("dsApelido"));
        // Makes the value clickable; the click does something only when the holder already has a
        // contract.
        Valor(QStringLiteral("possuiContrato"))->installEventFilter(this);
    }

    // ---- "Endereços"
    ts4 = pagina("ts4", QStringLiteral("Endereços"));
    {
        QGridLayout *g = grade(ts4);
        QWidget *d = g->parentWidget();
        // Column names of the home address. The billing address uses the same names with "Cobra"
        // at the end, so one loop builds both sides; this list and the captions below must stay
        // the same length and order.
        const QStringList reside = {QStringLiteral("dsEndereco"), QStringLiteral("nnNumero"), QStringLiteral("dsComplemento"),
                                    QStringLiteral("dsPontoRef"), QStringLiteral("nmBairro"), QStringLiteral("nmCidade"),
                                    QStringLiteral("nmDistrito"), QStringLiteral("nmCidadeDistrito")};
        const QStringList legendas = {QStringLiteral("Endereço:"), QStringLiteral("Número:"), QStringLiteral("Complemento:"),
                                      QStringLiteral("Ponto de Ref.:"), QStringLiteral("Bairro:"), QStringLiteral("Cidade:"),
                                      QStringLiteral("Distrito:"), QStringLiteral("Cidade do Distrito:")};
        auto *r = new QLabel(QStringLiteral("<b>Residência</b>"), d);
        auto *c = new QLabel(QStringLiteral("<b>Cobrança</b>"), d);
        g->addWidget(r, 0, 0, 1, 2);
        g->addWidget(c, 0, 2, 1, 2);
        for (int i = 0; i < reside.size(); ++i) {
            // Row 0 holds the two headings, hence i + 1: for i = 4, nmBairro and nmBairroCobra
            // both go to row 5.
            valor(d, g, i + 1, 0, legendas[i], reside[i]);
            QString cobra = reside[i] + QStringLiteral("Cobra");
            valor(d, g, i + 1, 2, legendas[i], cobra);
        }
        // First free row after the addresses: 8 names plus the heading row give row 9.
        int l = reside.size() + 1;
        valor(d, g, l++, 0, QStringLiteral("Débito Automático"), QStringLiteral("possuiDebito"));
        valor(d, g, l, 0, QStringLiteral("Banco:"), QStringLiteral("nmBanco"));
        valor(d, g, l++, 2, QStringLiteral("CPF:"), QStringLiteral("cdCPFBancoDebito"));
        valor(d, g, l, 0, QStringLiteral("Agência:"), QStringLiteral("cdAgenciaBancoDebito"));
        valor(d, g, l++, 2, QStringLiteral("Conta:"), QStringLiteral("cdContaBancoDebito"));
        g->setRowStretch(l, 1);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
    }

    // ---- lists
    TabSheet1 = pagina("TabSheet1", QStringLiteral("Serviços"));
    {
        auto *v = new QVBoxLayout(TabSheet1);
        // The headings must follow the order of the query's columns after its key, since
        // preencheLista fills them by position. The same holds for the other lists.
        lsvServicos = novaListaRevisao(TabSheet1, "lsvServicos",
                                {QStringLiteral("Serviço"), QStringLiteral("Adesão"), QStringLiteral("Carência"),
                                 QStringLiteral("Ref. Inicio"), QStringLiteral("Ref. Fim"), QStringLiteral("Funcionário")});
        v->addWidget(lsvServicos);
        lblAbriuMaoSeguro = new QLabel(QStringLiteral("CLIENTE ABRIU MÃO DO SEGURO"), TabSheet1);
        lblAbriuMaoSeguro->setObjectName(QStringLiteral("lblAbriuMaoSeguro"));
        lblAbriuMaoSeguro->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        // Stays hidden until mostraValores finds flAbriuMaoDoSeguro set.
        lblAbriuMaoSeguro->setVisible(false);
        v->addWidget(lblAbriuMaoSeguro);
    }
    ts2 = pagina("ts2", QStringLiteral("Dependentes"));
    {
        auto *v = new QVBoxLayout(ts2);
        LsvDependentes = novaListaRevisao(ts2, "LsvDependentes",
                                   {QStringLiteral("Seq"), QStringLiteral("Nome"), QStringLiteral("Nascimento"), QStringLiteral("RG"),
                                    QStringLiteral("CPF"), QStringLiteral("Contatos"), QStringLiteral("Fone SMS"),
                                    QStringLiteral("Parentesco"), QStringLiteral("Adicional")});
        v->addWidget(LsvDependentes);
    }
    tsDependeCober = pagina("tsDependeCober", QStringLiteral("Cobertura Beneficiários."));
    {
        auto *v = new QVBoxLayout(tsDependeCober);
        v->addWidget(new QLabel(QStringLiteral("Cobertura dos Beneficiários"), tsDependeCober));
        lvCobertura = novaListaRevisao(tsDependeCober, "lvCobertura",
                                {QStringLiteral("Seq"), QStringLiteral("Nome"), QStringLiteral("Cobertura"), QStringLiteral("Percentual"),
                                 QStringLiteral("Nascimento"), QStringLiteral("CPF"), QStringLiteral("Segurado"), QStringLiteral("RG"),
                                 QStringLiteral("Contatos"), QStringLiteral("Parentesco")});
        v->addWidget(lvCobertura);
        // This second list has its own query, so selecting the tab runs two of them.
        v->addWidget(new QLabel(QStringLiteral("Pessoa Assegurada"), tsDependeCober));
        LvAssegurado = novaListaRevisao(tsDependeCober, "LvAssegurado",
                                 {QStringLiteral("Tipo"), QStringLiteral("Nome"), QStringLiteral("Nascimento"), QStringLiteral("RG"),
                                  QStringLiteral("CPF"), QStringLiteral("Contatos"), QStringLiteral("Fone SMS")});
        v->addWidget(LvAssegurado);
    }
    tsDependentesIndividual = pagina("tsDependentesIndividual", QStringLiteral("Clientes Plano Individual"));
    {
        auto *v = new QVBoxLayout(tsDependentesIndividual);
        v->addWidget(new QLabel(QStringLiteral("Clientes Aderidos Plano Individual"), tsDependentesIndividual));
        lvDependentesPlanoIndividual = novaListaRevisao(tsDependentesIndividual, "lvDependentesPlanoIndividual",
                                                 {QStringLiteral("Nome"), QStringLiteral("Tipo"), QStringLiteral("Nascimento"),
                                                  QStringLiteral("CPF"), QStringLiteral("Serviços")});
        v->addWidget(lvDependentesPlanoIndividual);
    }
    tsAdesoes = pagina("tsAdesoes", QStringLiteral("Adesões Clientes"));
    {
        auto *v = new QVBoxLayout(tsAdesoes);
        v->addWidget(new QLabel(QStringLiteral("Adesões dos Clientes Por Plano"), tsAdesoes));
        lvAdesoes = novaListaRevisao(tsAdesoes, "lvAdesoes",
                              {QStringLiteral("Tipo"), QStringLiteral("Nome"), QStringLiteral("Serviço"), QStringLiteral("Adesão"),
                               QStringLiteral("Carência")});
        v->addWidget(lvAdesoes);
    }
    ts3 = pagina("ts3", QStringLiteral("Anexos"));
    {
        auto *v = new QVBoxLayout(ts3);
        // The third column is hidden and holds the stored file name; the first shows a name made
        // for reading, which would not do for fetching the file.
        const QStringList colunas = {QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho"), QStringLiteral("Arquivo")};
        v->addWidget(new QLabel(QStringLiteral("Anexos - Ficha de Contrato"), ts3));
        lsvAnexosFicha = novaListaRevisao(ts3, "lsvAnexosFicha", colunas);
        lsvAnexosFicha->setColumnHidden(2, true);
        v->addWidget(lsvAnexosFicha);
        v->addWidget(new QLabel(QStringLiteral("Anexos - Documentos Probatórios"), ts3));
        lsvDocumentosProbatorios = novaListaRevisao(ts3, "lsvDocumentosProbatorios", colunas);
        lsvDocumentosProbatorios->setColumnHidden(2, true);
        v->addWidget(lsvDocumentosProbatorios);
        btnAbrirVisualizador = new QPushButton(QStringLiteral("Abrir Visualizador de Arquivos"), ts3);
        btnAbrirVisualizador->setObjectName(QStringLiteral("btnAbrirVisualizador"));
        v->addWidget(btnAbrirVisualizador);
        connect(btnAbrirVisualizador, &QPushButton::clicked, this, [this] { btnAbrirVisualizadorClick(); });
        // Both attachment lists share one handler; l is captured by value so that each connection
        // keeps its own list.
        for (QTreeWidget *l : {lsvAnexosFicha, lsvDocumentosProbatorios})
            connect(l, &QTreeWidget::itemDoubleClicked, this, [this, l] {
                // Column 0 is the name shown and column 2 the stored name.
                BaixaArquivoDaLista(l, 0, 2, kPastaNuvemPreContrato, QStringLiteral("Selecione uma pasta para baixar os arquivos:"),
                                    QStringLiteral("Operação concluída!"));
            });
    }
    // Connected last: adding the first tab already emits currentChanged, and the handler compares
    // and fills members that are not set until all pages are built.
    ligaAbas();
    resize(788, 328);
}

TfrmVisualizaPreContrato::~TfrmVisualizaPreContrato() = default;

// Creates a caption and a value label in neighbouring columns and returns the value label. Its
// name and its place in the maps come from the column name, so a new field needs only one call
// here and a column of that name in the query.
QLabel *TfrmVisualizaPreContrato::valor(QWidget *pai, QGridLayout *g, int linha, int coluna, const QString &legenda,
                                        const QString &campo)
{
    auto *r = new QLabel(legenda, pai);
    r->setObjectName(QStringLiteral("lblRotulo_") + campo);
    auto *v = new QLabel(pai);
    v->setObjectName(QStringLiteral("dbtxt") + campo);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(r, linha, coluna);
    g->addWidget(v, linha, coluna + 1);
    // Stored in lower case so that the case of the column name does not matter. A second label for
    // the same column would replace the first in the map, and mostraValores would no longer fill
    // the first.
    m_valores.insert(campo.toLower(), v);
    m_rotulos.insert(campo.toLower(), r);
    return v;
}

// Lists are read again each time their tab is selected, so coming back to a tab shows the current
// data. The pages for the sale's data and the addresses need nothing here, as mostraValores fills
// them.
void TfrmVisualizaPreContrato::ligaAbas()
{
    connect(pgc1, &QTabWidget::currentChanged, this, [this](int) {
        QWidget *t = pgc1->currentWidget();
        // Handled before the check for a sale. Without one, MontaQry has left ChaveID at 0, and
        // the list is still cleared and queried with that key.
        if (t == tsAdesoes) {
            MontaAdesoes();
            return;
        }
        // The remaining lists keep their contents when no sale is loaded.
        if (!TemVenda())
            return;
        if (t == TabSheet1)
            MontaServicoVenda();
        else if (t == ts2)
            MontaDependentes();
        else if (t == tsDependeCober) {
            MontaDependentesCobertura();
            MontaVendaAssegurado();
        } else if (t == tsDependentesIndividual)
            MontaDependentesPlanoIndividual();
        else if (t == ts3) {
            // The viewer button sits on this same tab and reads both lists, so both are filled
            // together here.
            MontaArquivosAnexos();
            MontaArquivosProbatorio();
        }
    });
}

// The order matters: QRY is null until MontaQry has run, and an inactive query is not asked for
// rows.
bool TfrmVisualizaPreContrato::TemVenda() const { return QRY && QRY->active() && !QRY->isEmpty(); }

// Without a sale, or for a column the query lacks, the result is an invalid QVariant. It counts as
// null, shows as blank, and reads as false or 0, so callers need no check of their own.
QVariant TfrmVisualizaPreContrato::Campo(const QString &coluna) const
{
    if (!TemVenda() || !QRY->hasField(coluna))
        return QVariant();
    return QRY->value(coluna);
}

// Reads the sale of idSolicitacao and fills the labels. The lists are not touched here; they
// follow when their tab is next selected.
void TfrmVisualizaPreContrato::MontaQry()
{
    // Without a request the previous query, key and labels stay as they are.
    if (idSolicitacao <= 0)
        return;
    // The sale of the request with the review's computed columns: whether the holder's document already
    // has a contract, service orders suspending the rights of the sale's contract, and the promotions in
    // force today that zero or reduce the waiting period; the contract type of the sale's type and the
    // registered street of the typed address, for the contract the sale becomes.
    QRY = db::NovaQuery(QStringLiteral(R"(
select X.*, case when X.cdContratoAntigo is null then 'NÃO' else 'SIM' end as possuiContrato
  from (select V.*,
               case when V.flGeraDebito then 'SIM' else 'NÃO' end as possuiDebito,
               V.dsGenero as nmSexo,
               (select min(A.cdContrato)
                  from (select C.cdContrato from cntContrato C join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa
                         where PF.cdCPF = V.cdCPF2
                        union all
                        select C.cdContrato from cntContrato C join tbgPessoaJuridica PJ on PJ.idPessoa = C.idPessoa
                         where PJ.cdCNPJ = V.cdCPF2) A) as cdContratoAntigo,
               (select count(*) from funOS O join cntContrato C on C.idContrato = O.idContrato
                 where O.idTipoOS = 11 and C.cdContrato = V.cdContrato) as PossuiOSDireitosSuspensos,
               (select count(*) from comPromocaoVendaCarenciaValorAdesao PP
                 where PP.idPromocao = V.idPromocao and PP.dtInicio::date <= current_date
                   and PP.dtFinal::date >= current_date and (PP.flZeraCarencia or PP.flCarenciaReduzida)) as QtdZeraCarencia,
               P.flCarenciaReduzida, P.nnQtdDias,
               (select T.idTipoContrato from comTipoVenda T where T.idTipoVenda = V.idTipoVenda) as idTipoContratoVenda,
               fnLogradouroDaVenda(V.idVenda) as idLogradouroVenda
          from vwcomVenda V
          left join comPromocaoVendaCarenciaValorAdesao P on P.idPromocao = V.idPromocao
         where V.idSolicitacao = :solicitacao) X
 order by X.idVenda)"),
                        nullptr, {{QStringLiteral("solicitacao"), idSolicitacao}});
    // Moves to the first row, which is the one shown: a request with several sales shows the one
    // with the lowest idVenda.
    QRY->first();
    // With no sale the key becomes 0, so that the lists do not go on using the key of an earlier
    // one.
    ChaveID = TemVenda() ? QRY->value(QStringLiteral("idVenda")).toInt() : 0;
    mostraValores();
}

// Works in two passes: first every registered label gets its column's plain text, then the fields
// with a format or rule of their own are written over. The second pass must come after the first
// or its texts would be lost.
void TfrmVisualizaPreContrato::mostraValores()
{
    // The map key doubles as the column name. Without a sale Campo gives nulls, so this loop also
    // blanks the labels.
    for (auto it = m_valores.cbegin(); it != m_valores.cend(); ++it)
        it.value()->setText(textoRevisao(Campo(it.key())));
    if (!TemVenda())
        return;
    Valor(QStringLiteral("dtRegistro"))->setText(Campo(QStringLiteral("dtRegistro")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
    // textoRevisao drops the time, so the sale date is written again with hours and minutes.
    // lblNovaDispensaClick counts on the date filling the first ten characters.
    Valor(QStringLiteral("dtVenda"))->setText(Campo(QStringLiteral("dtVenda")).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    // Joins two columns, giving for example "ANA - VENDEDORA"; the separator is there even when
    // one of them is blank.
    Valor(QStringLiteral("Funcionario"))->setText(textoRevisao(Campo(QStringLiteral("Funcionario"))) + QStringLiteral(" - ")
                                                  + textoRevisao(Campo(QStringLiteral("Cargo"))));
    // Hidden first, because the window may be showing another sale after a reload; it is shown
    // again below only if the holder has a contract.
    lblNovaDispensa->setVisible(false);
    // The key decides, not the name: a null idConvenio shows "NÃO" rather than a blank.
    lblEmpresaConvenio->setText(Campo(QStringLiteral("idConvenio")).isNull() ? QStringLiteral("NÃO")
                                                                             : textoRevisao(Campo(QStringLiteral("nmConvenio"))));
    Valor(QStringLiteral("nnDiaPgto"))->setText(textoRevisao(Campo(QStringLiteral("nnDiaPgto"))));
    lblAbriuMaoSeguro->setVisible(Campo(QStringLiteral("flAbriuMaoDoSeguro")).toBool());
    // A null flag counts as a person, so the document is formatted as a CPF; only an explicit
    // false gives a CNPJ. dbtxtdsServicoClick applies the same rule.
    const QVariant pf = Campo(QStringLiteral("flPessoaFisica"));
    const QString doc = textoRevisao(Campo(QStringLiteral("cdCPF")));
    Valor(QStringLiteral("cdCPF"))->setText(pf.isNull() || pf.toBool() ? formatos::CPF(doc) : formatos::CNPJ(doc));
    lblOSDireitosSuspensos->setVisible(Campo(QStringLiteral("PossuiOSDireitosSuspensos")).toInt() > 0);
    QLabel *possui = Valor(QStringLiteral("possuiContrato"));
    // The query yields only 'SIM' or 'NÃO' here. With a contract the value turns red with a hand
    // cursor, to show that it can be clicked.
    if (textoRevisao(Campo(QStringLiteral("possuiContrato"))) != QStringLiteral("NÃO")) {
        lblNovaDispensa->setVisible(true);
        possui->setStyleSheet(QStringLiteral("color: red;"));
        possui->setCursor(Qt::PointingHandCursor);
    } else {
        // Undoes the red and the hand left by an earlier load, since the label is reused.
        possui->setStyleSheet(QStringLiteral("color: black;"));
        possui->unsetCursor();
    }
}

// Switches the two captions that differ between a person and a company. The argument decides, not
// the flag in the loaded sale, and the values are not formatted again.
void TfrmVisualizaPreContrato::RotulosDaPessoa(bool pessoaFisica)
{
    lblCPF->setText(pessoaFisica ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"));
    lblApelido->setText(pessoaFisica ? QStringLiteral("Apelido:") : QStringLiteral("Razão Social:"));
    // The grid keeps each value 8 pixels right of its caption.
    for (QLabel *r : {lblCPF, lblApelido})
        if (auto *g = qobject_cast<QGridLayout *>(r->parentWidget()->layout()))
            g->setHorizontalSpacing(8);
}

bool TfrmVisualizaPreContrato::eventFilter(QObject *o, QEvent *e)
{
    // The release of any mouse button counts as the click. Returning true ends the event there, so
    // the label itself does not receive it; the rest goes on to the base class.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == Valor(QStringLiteral("possuiContrato"))) {
            dbtxtdsServicoClick();
            return true;
        }
        if (o == lblNovaDispensa) {
            lblNovaDispensaClick();
            return true;
        }
    }
    return TfrmVisualizadorCPD::eventFilter(o, e);
}

// ---------------------------------------------------------------- lists

void TfrmVisualizaPreContrato::preencheLista(QTreeWidget *lista, const QString &sql,
                                             const std::function<void(QTreeWidgetItem *)> &depois)
{
    // Cleared first, because the tab handler runs this on every visit and the rows would otherwise
    // pile up.
    lista->clear();
    // Only :venda is bound, so each query passed in must filter on that name and take nothing
    // else.
    auto q = db::NovaQuery(sql, nullptr, {{QStringLiteral("venda"), ChaveID}});
    // The first column is the row's key, carried as the item's data; the others are the texts shown.
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lista);
        it->setData(0, Qt::UserRole, q->field(0).value());
        // Column 0 is the key, so each text moves one place left: for the services, field 1
        // (dsServico) goes to column 0 and field 6 (nmFuncionario) to column 5.
        for (int c = 1; c < q->fieldCount(); ++c)
            it->setText(c - 1, textoRevisao(q->field(c).value()));
        // Runs once the row's texts are set, so the callback can read or replace them.
        if (depois)
            depois(it);
    }
}

// The left join keeps services without an employee. The dates come as dates and get their format
// from textoRevisao.
void TfrmVisualizaPreContrato::MontaServicoVenda()
{
    preencheLista(lsvServicos, QStringLiteral(R"(
select SV.idServicoVenda, S.dsServico, SV.dtAdesao, SV.dtCarencia, SV.cdRefInicio, SV.cdRefFim, P.nmFuncionario
  from comServicoVenda SV
  join cntServico S on S.idServico = SV.idServico
  left join dbFolha.folFuncionario P on P.idFuncionario = SV.idFuncionario
 where SV.idVenda = :venda
 order by SV.idServicoVenda)"));
}

// The sequence is numbered by the query, not stored, and the first row is marked '1*'. Excluded
// dependants are filtered out before numbering and leave no gap: with keys 10, 11 (excluded) and
// 12 the list shows "1*" and "2".
void TfrmVisualizaPreContrato::MontaDependentes()
{
    preencheLista(LsvDependentes, QStringLiteral(R"(
select DV.idDependenteVenda,
       case when row_number() over (order by DV.idDependenteVenda) = 1 then '1*'
            else (row_number() over (order by DV.idDependenteVenda))::text end as Seq,
       DV.nmDependente, coalesce(to_char(DV.dtNascimento, 'DD/MM/YYYY'), '') as Nascimento, DV.cdRG, DV.cdCPF,
       DV.cdTelefones, formatarCelular(DV.cdFoneSMS) as FoneSMS, P.dsParentesco,
       case when DV.flAdicional then 'SIM' else 'NÃO' end as Adicional
  from comDependenteVenda DV
  left join TbgParentesco P on P.idParentesco = DV.idParentesco
 where DV.idVenda = :venda and not DV.flExcluido
 order by DV.idDependenteVenda)"),
                  [](QTreeWidgetItem *it) {
                      // Additional dependants are drawn in red.
                      const QColor cor = it->text(8) == QLatin1String("SIM") ? QColor(Qt::red) : it->treeWidget()->palette().color(QPalette::WindowText);
                      // Column 8 is "Adicional", the ninth heading, so the test above depends on
                      // the order of the query's columns. The colour is set cell by cell, as a
                      // tree item has no colour for the whole row.
                      for (int c = 0; c < it->columnCount(); ++c)
                          it->setForeground(c, cor);
                  });
}

// A row tied to no dependant names the sale's holder as the insured. The percentage is given two
// decimals and a comma: 33.5 becomes "33.50" and then "33,50".
void TfrmVisualizaPreContrato::MontaDependentesCobertura()
{
    preencheLista(lvCobertura, QStringLiteral(R"(
select DV.idDependenteVendaCobertura, (row_number() over (order by DV.idDependenteVendaCobertura))::text as Seq,
       DV.nmDependenteCobertura, C.nmCobertura, replace(to_char(DV.vlPorcentagem, 'FM9990.00'), '.', ',') as Percentual,
       coalesce(to_char(DV.dtNascimentoCobertura, 'DD/MM/YYYY'), '') as Nascimento, DV.cdCPFCobertura,
       coalesce(DD.nmDependente, V.nmCliente) as Segurado, DV.cdRGCobertura, DV.cdTelefonesCobertura, P.dsParentesco
  from comDependenteCobertura DV
  join cntCobertura C on C.idCobertura = DV.idCobertura
  join comVenda V on V.idVenda = DV.idVenda
  left join TbgParentesco P on P.idParentesco = DV.idParentescoCobertura
  left join comDependenteVenda DD on DD.idDependenteVenda = DV.idDependenteVenda
 where DV.idVenda = :venda and not DV.flExcluido
 order by DV.idDependenteVendaCobertura)"));
}

// Joins the holder (T) and the dependants (D) that carry the flAsseguradoG36 flag. The row key is
// idVenda for the holder but idDependenteVenda for a dependant, so it can only be read together
// with the type.
void TfrmVisualizaPreContrato::MontaVendaAssegurado()
{
    preencheLista(LvAssegurado, QStringLiteral(R"(
select V.idVenda, 'T' as Tipo, V.nmCliente, coalesce(to_char(V.dtNascimento, 'DD/MM/YYYY'), ''), V.cdRG, V.cdCPF,
       V.cdTelefones, V.dsFoneSMS
  from comVenda V where V.idVenda = :venda and V.flAsseguradoG36
union all
select D.idDependenteVenda, 'D', D.nmDependente, coalesce(to_char(D.dtNascimento, 'DD/MM/YYYY'), ''), D.cdRG, D.cdCPF,
       D.cdTelefones, D.cdFoneSMS
  from comDependenteVenda D where D.idVenda = :venda and D.flAsseguradoG36 and not D.flExcluido)"));
}

// A service row without a dependant belongs to the holder, and name, type, birth and CPF all
// follow that one test. "order by 2" sorts by the second column, the name. Excluded dependants are
// filtered in the join, not in the where, so their service rows stay in the list without personal
// data.
void TfrmVisualizaPreContrato::MontaDependentesPlanoIndividual()
{
    preencheLista(lvDependentesPlanoIndividual, QStringLiteral(R"(
select SC.idServicoCliente,
       case when SC.idDependenteVenda is null then V.nmCliente else D.nmDependente end as Nome,
       case when SC.idDependenteVenda is null then 'Titular' else 'Dependente' end as Tipo,
       coalesce(to_char(case when SC.idDependenteVenda is null then V.dtNascimento::date else D.dtNascimento end,
                        'DD/MM/YYYY'), '') as Nascimento,
       formatarCPF(case when SC.idDependenteVenda is null then V.cdCPF else D.cdCPF end) as CPF,
       S.dsServico
  from comServicoCliente SC
  join cntServico S on S.idServico = SC.idServico
  join comVenda V on V.idVenda = SC.idVenda
  left join comDependenteVenda D on D.idDependenteVenda = SC.idDependenteVenda and not D.flExcluido
 where SC.idVenda = :venda
 order by 2)"));
}

// A null dependant means the holder; counted as 0 in the sort, it comes ahead of the dependants'
// positive keys. Within each client the services are in alphabetical order.
void TfrmVisualizaPreContrato::MontaAdesoes()
{
    preencheLista(lvAdesoes, QStringLiteral(R"(
select ASV.idRegistro, case when ASV.idDependenteVenda is null then 'TITULAR' else 'DEPENDENTE' end as Tipo,
       coalesce(D.nmDependente, V.nmCliente) as Nome, S.dsServico, ASV.dtAdesao, ASV.dtCarencia
  from comAdesoesServicoCliente ASV
  join comServicoVenda SV on SV.idServicoVenda = ASV.idServicoVenda
  join cntServico S on S.idServico = SV.idServico
  join comVenda V on V.idVenda = ASV.idVenda
  left join comDependenteVenda D on D.idDependenteVenda = ASV.idDependenteVenda
 where ASV.idVenda = :venda
 order by coalesce(ASV.idDependenteVenda, 0), S.dsServico)"));
}

namespace {
// nmArquivo is selected twice on purpose: the first copy lands in column 0 and is rewritten for
// display, the second in hidden column 2 and stays as stored. %1 receives the literal true or
// false before the query is created, while :venda is bound by preencheLista.
const char *kSqlArquivosVenda = R"(
select A.idArquivoVenda, A.nmArquivo, A.dsTamanho, A.nmArquivo
  from comArquivoVenda A
 where A.idVenda = :venda and A.flFicha = %1
 order by A.nmArquivo)";
}

void TfrmVisualizaPreContrato::MontaArquivosAnexos()
{
    preencheLista(lsvAnexosFicha, QString::fromLatin1(kSqlArquivosVenda).arg(QStringLiteral("true")), [](QTreeWidgetItem *it) {
        // Only the shown name changes; downloads and the viewer use column 2.
        it->setText(0, atendimento::NomeExibidoArquivoVenda(it->text(0)));
    });
}

// The same query for the files not marked flFicha, the supporting documents.
void TfrmVisualizaPreContrato::MontaArquivosProbatorio()
{
    preencheLista(lsvDocumentosProbatorios, QString::fromLatin1(kSqlArquivosVenda).arg(QStringLiteral("false")),
                  [](QTreeWidgetItem *it) { it->setText(0, atendimento::NomeExibidoArquivoVenda(it->text(0))); });
}

// ---------------------------------------------------------------- actions

void TfrmVisualizaPreContrato::btnAbrirVisualizadorClick()
{
    // Reads the lists as they stand, contract form files first and then supporting documents,
    // pairing the shown name with the stored one.
    QList<QPair<QString, QString>> arquivos;
    for (QTreeWidget *l : {lsvAnexosFicha, lsvDocumentosProbatorios})
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            arquivos << qMakePair(l->topLevelItem(i)->text(0), l->topLevelItem(i)->text(2));
    AbreVisualizadorDeArquivos(arquivos, kPastaNuvemPreContrato);
}

// Ties the sale to a contract the holder already has: choose the contract, choose the sale type,
// confirm, save, then reload. Leaving any of the first three steps ends the method before anything
// is written.
void TfrmVisualizaPreContrato::dbtxtdsServicoClick()
{
    // The event filter reports clicks on this value whatever it says, so the case without a
    // contract is turned away here.
    if (!TemVenda() || textoRevisao(Campo(QStringLiteral("possuiContrato"))) == QStringLiteral("NÃO"))
        return;
    const QString cpf = textoRevisao(Campo(QStringLiteral("cdCPF")));
    const QVariant pf = Campo(QStringLiteral("flPessoaFisica"));
    // The search type goes with the text searched: 3 for a person's document, 4 for a company's,
    // and 0 when the sale has no document and the old contract number is used instead. An empty
    // cdCPF with cdContratoAntigo "A12" searches for "A12" with type 0.
    const int tipo = cpf.isEmpty() ? 0 : (pf.isNull() || pf.toBool() ? 3 : 4);
    const QString busca = cpf.isEmpty() ? textoRevisao(Campo(QStringLiteral("cdContratoAntigo"))) : cpf;

    // If the member EscolheContrato is set, it answers in place of the search window. An empty map
    // means that nothing was chosen.
    const QVariantMap escolhido = EscolheContrato ? EscolheContrato(tipo, busca) : contrato::EscolheContrato(this, tipo, busca);
    if (escolhido.isEmpty())
        return;
    const QString cdContrato = escolhido.value(QStringLiteral("cdContrato")).toString().trimmed();
    const QString lbl = QStringLiteral("Nº Contrato: ") + cdContrato;
    // Starts with 0 as its key, so a dialog closed without OK leaves it there and the check below
    // ends the method.
    QPair<int, QString> tipoVenda;
    if (EscolheTipoVenda) {
        tipoVenda = EscolheTipoVenda(lbl);
    } else {
        // The choice is copied out before the dialog is deleted; reading it afterwards would touch
        // freed memory.
        auto *d = new TfrmAlteraTipoVenda(this);
        d->lblContrato->setText(lbl);
        if (Local->MostraForm(d, true) == mrOk)
            tipoVenda = d->Escolhido();
        delete d;
    }
    if (tipoVenda.first <= 0)
        return;
    // The last stop before the database changes; any answer but yes leaves the sale as it was.
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Realmente usar o contrato ") + cdContrato + QStringLiteral(" como ")
                           + tipoVenda.second.toUpper() + QStringLiteral("  ?"))
        != mrYes)
        return;
    const int escolhidoId = escolhido.value(QStringLiteral("idContrato")).toInt();
    // Only the saving is covered: an error raised by the reload further down is not caught here.
    try {
        atendimento::LigaVendaAoContrato(ChaveID, escolhidoId, tipoVenda.first);
    } catch (const db::DbError &e) {
        // Refused or failed: the sale and the contract windows stay as they were.
        Local->MSG_OK(e.message(), true);
        return;
    }
    // Set only after the link was saved, so it does not name a contract that was refused.
    idContratoResgate = escolhidoId;
    // Reads the sale again so that the labels reflect the link just saved.
    MontaQry();
    // The contract windows now show the chosen contract.
    for (QWidget *w : mdi::JanelasComTitulo(kJanelasContratoRevisao)) {
        // Windows are found by title, so one of another class is skipped.
        auto *f = qobject_cast<TfrmCadastroDeContrato *>(w);
        if (!f)
            continue;
        f->Secundaria = true;
        // Cancel is clicked before ChaveID changes, so it still acts on the contract the window
        // was showing.
        f->tbtCancela->click();
        f->PGC->setCurrentIndex(0);
        // The key must be in place before the window's own MontaQry runs on the next line.
        f->ChaveID = idContratoResgate;
        f->MontaQry(true);
        // The second tab is opened only if the contract was found; otherwise the window stays on
        // the first one.
        if (f->QRY && f->QRY->active() && !f->QRY->isEmpty())
            f->PGC->setCurrentIndex(1);
    }
}

// Opens a new dispensation form, not modal, filled from the sale on screen. The fields are set
// after tbtIncluiClick, so that starting the new record cannot overwrite them.
void TfrmVisualizaPreContrato::lblNovaDispensaClick()
{
    auto *f = new TfrmCadDispensa();
    Local->MostraForm(f, false);
    f->tbtIncluiClick();
    f->idContrato = idContrato;
    // Taken from the labels, so the form gets the same texts the user sees, joined as number, dash
    // and name.
    f->edtContrato->setText(Valor(QStringLiteral("cdContrato"))->text().trimmed() + QStringLiteral(" - ")
                            + Valor(QStringLiteral("nmCliente"))->text().trimmed());
    f->edtCidade->setText(Valor(QStringLiteral("nmCidade"))->text().trimmed());
    f->edtFilial->setText(Valor(QStringLiteral("nmFilial"))->text().trimmed());
    // The label reads like "05/03/2024 14:30"; the first ten characters are the date alone.
    f->edtDtAdesao->setText(Valor(QStringLiteral("dtVenda"))->text().left(10));
    // True when at least one promotion of the sale that is in force today waives or shortens the
    // waiting period.
    f->flZeraCarenciaPreContrato = Campo(QStringLiteral("QtdZeraCarencia")).toInt() > 0;
}

// Closes the file viewers, local and cloud, which are separate windows and are found by their
// titles.
void TfrmVisualizaPreContrato::FechamentoExtra()
{
    for (QWidget *w : mdi::JanelasComTitulo({QStringLiteral("Visualizar Arquivos"), QStringLiteral("Visualizar Arquivos na Nuvem")}))
        w->close();
}
