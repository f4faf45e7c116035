/*
 * Shows the details of one contract change request as a scrolling column of panels, one for each
 * kind of change. The constructor builds all the panels once and hides every one but the top line;
 * each value label is registered in m_valores under its result column. MontaSolicitacaoContratual
 * then runs the query, fills all registered labels in one pass and reveals the panels whose flags
 * are set. When dependants changed, it ends by loading their list with a second query. The panel
 * edits nothing: the renunciation file is handed to the outside through the BaixarRenuncia and
 * VisualizarRenuncia signals.
 */
#include "backoffice/cpd/PainelAlteracaoContratual.h"

#include "backoffice/cpd/TextosVisores.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace cpd {

namespace {

// Text colour of a holder field whose new value differs from the old one, applied by
// DestacaDiferenca.
const QColor kAzulMarinhoAlteracao(0, 0, 128);
// Row colour of a dependant with a coverage before or after the change; it takes precedence over
// the purple below.
const QColor kAzulBeneficiarioAlteracao(0, 0, 255);
// Row colour of a dependant correction that has no coverage on either side.
const QColor kRoxoCorrecaoAlteracao(128, 0, 128);

// Columns of the dependant-change list after "Tipo", in the order they show.
const char *const kColunasDependenteAlteracao[] = {
    "flDependenteAdicional", "dtAdesao", "nmDependenteDe", "nmDependentePara", "dsParentescoDe", "dsParentescoPara",
    "dtNascimentoDe", "dtNascimentoPara", "dtFalecimento", "dtFalecimentoPara", "cdRGDe", "cdRGPara", "cdCPFDe",
    "cdCPFPara", "cdTelefones", "cdTelefoneSMS", "nmCoberturaDe", "nmCoberturaPara", "vlPorcentagemDe",
    "vlPorcentagemPara", "flSomenteCobertura", "dsJustificativa", "nmDependenteSuperiorDe", "nmDependenteSuperiorPara",
    "nmSeguradoDe", "nmSeguradoPara"};
// List positions, not array positions: "Tipo" takes column 0, so nmCoberturaDe at array index 16
// shows in column 17 and nmCoberturaPara in 18. Inserting a column before them means moving both
// numbers, or the blue colouring tests the wrong cells.
constexpr int kColunaCoberturaAlteracao = 17, kColunaCoberturaParaAlteracao = 18;

// The change record with the request's top line, the debit bank's name, the formatted new CPF and mobile,
// and the insured person before the change: the one named on the request or, for a contract without
// individually billed services, the contract's insured person.
const char *const kSqlAlteracao = R"(
select A.*, S.dtSolicitacao, C.cdContrato, PC.nmPessoa as nmTitular, P.nmPessoa, B.nmBanco,
       formatarCelular(A.cdFoneSMSPara) as cdFoneSMS, formatarCPF(A.cdCPFPara) as cdCPFNovo,
       case when PAS.idPessoa is not null then PAS.nmPessoa else PAA.nmPessoa end as nmPessoaSeguradoAntigo,
       case when PAS.idPessoa is not null then PAS.cdRG else PAA.cdRG end as cdRGSeguradoAntigo,
       case when PAS.idPessoa is not null then PAS.dtNascimento else PAA.dtNascimento end as dtNascimentoSeguradoAntigo,
       case when PAS.idPessoa is not null then PAS.cdTelefones else PAA.cdTelefones end as cdTelefonesSeguradoAntigo,
       case when PAS.idPessoa is not null then PAS.cdFoneSMS else PAA.cdFoneSMS end as cdFoneSMSSeguradoAntigo,
       coalesce(PAS.cdCPF, PAS.cdCNPJ, PAA.cdCPF, PAA.cdCNPJ) as cdCPFSeguradoAntigo
  from cpdAlteracaoContratual A
  join cpdSolicitacao S on S.idSolicitacao = A.idSolicitacao
  join cntContrato C on C.idContrato = S.idContrato
  join tbgPessoa PC on PC.idPessoa = C.idPessoa
  join tbgPessoa P on P.idPessoa = S.idUsuarioSolicita
  left join lateral (select V.* from vwPessoaAsseguradaG36 G join vwPessoa V on V.idPessoa = G.idPessoa
                      where G.idContrato = S.idContrato
                        and not exists (select 1 from cntServicoCliente SC where SC.idContrato = S.idContrato)
                      order by G.nmTipo desc, G.idPessoa limit 1) PAA on true
  left join vwPessoa PAS on PAS.idPessoa = A.idPessoaAsseguradoAnterior
  left join tbgBanco B on B.idBanco = A.idBancoDebito
 where A.idSolicitacao = :s
 order by A.idAlteracaoContratual)";

// The dependant changes, exclusions first, then inclusions, then corrections. A responsible insured person
// of -1 is the new insured person named on the change record itself.
const char *const kSqlDependentes = R"(
select AD.*, PD.nmPessoa as nmDependenteSuperiorDe, PP.nmPessoa as nmDependenteSuperiorPara,
       case when AD.idResponsavelBeneficiarioDe = -1 then A.nmPessoaSegurado else PSA.nmPessoa end as nmSeguradoDe,
       case when AD.idResponsavelBeneficiarioPara = -1 then A.nmPessoaSegurado else PSN.nmPessoa end as nmSeguradoPara
  from cpdAlteraDependente AD
  join cpdAlteracaoContratual A on A.idAlteracaoContratual = AD.idAlteracaoContratual
  left join tbgPessoa PD on PD.idPessoa = AD.idDependenteSuperiorDe
  left join tbgPessoa PP on PP.idPessoa = AD.idDependenteSuperiorPara
  left join tbgPessoa PSA on PSA.idPessoa = AD.idResponsavelBeneficiarioDe
  left join tbgPessoa PSN on PSN.idPessoa = AD.idResponsavelBeneficiarioPara
 where AD.idAlteracaoContratual = :a
 order by AD.flExcluiDependente desc, AD.flIncluiDependente desc, AD.idAlteraDependente)";

// Keeps the long runs of flag tests below readable; the names passed in are plain ASCII, so
// Latin-1 conversion loses nothing.
bool flagAlteracao(const db::Query &q, const char *c) { return q.fieldByName(QString::fromLatin1(c)).asBoolean(); }

// Makes a bold label. The font is copied, changed and set back because a widget's font cannot be
// altered in place.
QLabel *tituloAlteracao(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Builds the whole widget tree before any data exists. The order of the v->addWidget calls is the
// order of the panels on screen, and hiding comes last, once every panel and control has been
// created.
TPainelAlteracaoContratual::TPainelAlteracaoContratual(QWidget *parent) : QWidget(parent)
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    Rolagem = new QScrollArea(this);
    Rolagem->setObjectName(QStringLiteral("Rolagem"));
    // Lets the body follow the width of the scroll area, so the stretching value columns use the
    // room there is and the bars appear only when the content cannot shrink further.
    Rolagem->setWidgetResizable(true);
    Rolagem->setFrameShape(QFrame::NoFrame);
    Rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Wheel events of the scrolled area pass through eventFilter first. Rolagem is already
    // assigned here, which the filter depends on since it dereferences it.
    Rolagem->viewport()->installEventFilter(this);
    raiz->addWidget(Rolagem);
    auto *corpo = new QWidget(Rolagem);
    auto *v = new QVBoxLayout(corpo);
    Rolagem->setWidget(corpo);

    // Top line: always shown.
    pnlTopoSolicitacao = painel("pnlTopoSolicitacao", QString());
    {
        auto *g = new QGridLayout;
        // The cast holds because painel() gives each panel a QVBoxLayout; changing the layout type
        // there would break every cast of this kind.
        static_cast<QVBoxLayout *>(pnlTopoSolicitacao->layout())->addLayout(g);
        // Puts a caption in column `col` and its value in the next one, hence the calls with 0, 2,
        // 4 and 6. These labels are not entered in m_valores, so MontaSolicitacaoContratual sets
        // them one by one.
        auto topo = [&](int col, const QString &legenda, const char *nome) {
            g->addWidget(new QLabel(legenda, pnlTopoSolicitacao), 0, col);
            auto *l = new QLabel(pnlTopoSolicitacao);
            l->setObjectName(QString::fromLatin1(nome));
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
            g->addWidget(l, 0, col + 1);
            return l;
        };
        lblSolicitacao = topo(0, QStringLiteral("Dt. Solicitação: "), "lblSolicitacao");
        lblSolicitante = topo(2, QStringLiteral("Solicitante:"), "lblSolicitante");
        lblContrato = topo(4, QStringLiteral("Contrato:"), "lblContrato");
        lblTitular = topo(6, QStringLiteral("Titular:"), "lblTitular");
        // Column 7 holds the holder's name, the value after the caption in column 6; it takes the
        // spare width so the shorter values stay packed to the left.
        g->setColumnStretch(7, 1);
    }
    v->addWidget(pnlTopoSolicitacao);

    // Adds a four-column grid to a panel: captions in 0 and 2, values in 1 and 3, the value
    // columns sharing the spare width. The grid joins the panel's layout before it is returned, so
    // that campo() can find the panel through parentWidget().
    auto grade = [](QFrame *p) {
        auto *g = new QGridLayout;
        static_cast<QVBoxLayout *>(p->layout())->addLayout(g);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        return g;
    };

    // Holder.
    pnlAlteracaoTitular = painel("pnlAlteracaoTitular", QStringLiteral("Alteração / Correção de Titular"));
    {
        auto *g = grade(pnlAlteracaoTitular);
        g->addWidget(tituloAlteracao(QStringLiteral("Dados do Titular"), pnlAlteracaoTitular), 0, 0, 1, 2);
        g->addWidget(tituloAlteracao(QStringLiteral("Alteração Titular"), pnlAlteracaoTitular), 0, 2, 1, 2);
        // Pairs of caption and result column for the left side, the holder as he was. The two
        // sides are laid out independently, so the same row does not always carry the same field:
        // row 3 is the death date here and the nickname on the right.
        const char *de[][2] = {{"Nome:", "nmTitularDe"}, {"Nascimento:", "dtNascimentoDe"},
                               {"Falecimento:", "dtFalecimentoTitular"}, {"RG:", "cdRGDe"}, {"CPF:", "cdCPFDe"},
                               {"Telefone:", "dsTelefoneDe"}, {"Profissão:", "nmProfissaoDe"},
                               {"Estado Civil:", "dsEstadoCivilDe"}, {"Religião:", "nmReligiaoDe"},
                               {"Parentesco:", "nmParentescoDe"}};
        const char *para[][2] = {{"Nome:", "nmTitularPara"}, {"Nascimento:", "dtNascimentoPara"},
                                 {"Apelido:", "dsApelido"}, {"RG:", "cdRGPara"}, {"CPF:", "cdCPFNovo"},
                                 {"Telefone:", "dsTelefonePara"}, {"Profissão:", "nmProfissaoPara"},
                                 {"Estado Civil:", "dsEstadoCivilPara"}, {"Religião:", "nmReligiaoPara"},
                                 {"Email:", "dsEmailPara"}, {"Parentesco:", "nmParentescoPara"}, {"Celular:", "cdFoneSMS"}};
        // Row 0 is taken by the two headings, so fields start at 1.
        int l = 1;
        // Captions hold accented letters and are read as UTF-8; column names are ASCII.
        for (const auto &c : de)
            campo(g, l++, 0, QString::fromUtf8(c[0]), QString::fromLatin1(c[1]));
        // Back to the top for the right side. It is the longer list, 12 fields against 10, and
        // leaves `l` at 13, the first row free on both sides. If the left list ever outgrew it,
        // the request type line would land on top of left-hand fields.
        l = 1;
        for (const auto &c : para)
            campo(g, l++, 2, QString::fromUtf8(c[0]), QString::fromLatin1(c[1]));
        g->addWidget(new QLabel(QStringLiteral("Tipo de Solicitação: "), pnlAlteracaoTitular), l, 0);
        // Kept apart from the campo() labels because its text is worked out from several flags by
        // TipoAlteracaoTitular rather than read from one column.
        lblTipoAlteracaoTitular = new QLabel(pnlAlteracaoTitular);
        lblTipoAlteracaoTitular->setObjectName(QStringLiteral("lblTipoAlteracaoTitular"));
        g->addWidget(lblTipoAlteracaoTitular, l, 1, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("(Campos Em Azuis São os queInformaram alteração)"), pnlAlteracaoTitular),
                     l + 1, 0, 1, 4);
    }
    v->addWidget(pnlAlteracaoTitular);

    // Dependants.
    pnlAlteraDependente = painel("pnlAlteraDependente", QStringLiteral("Alteração de Dependente"));
    {
        auto *lay = static_cast<QVBoxLayout *>(pnlAlteraDependente->layout());
        lay->addWidget(new QLabel(QStringLiteral("Obs.: Os beneficiários aparecerão na cor azul"), pnlAlteraDependente));
        lay->addWidget(new QLabel(QStringLiteral("Obs.: As Correções de Dependentes aparecem na cor Roxa"), pnlAlteraDependente));
        // The captions after "Tipo" must stay in step with kColunasDependenteAlteracao: 26 columns
        // there, 27 captions here. Rows are filled by position, so a column added on one side only
        // shifts every value after it under the wrong heading.
        lvDependentes = ui::ListaSomenteLeitura(
            pnlAlteraDependente, "lvDependentes",
            {QStringLiteral("Tipo"), QStringLiteral("Adicional"), QStringLiteral("Adesão"), QStringLiteral("Nome do Dependente"),
             QStringLiteral("Novo Nome"), QStringLiteral("Parentesco"), QStringLiteral("Novo Parentesco"),
             QStringLiteral("Nascimento"), QStringLiteral("Nasc. para"), QStringLiteral("Falecido"), QStringLiteral("Falecimento"),
             QStringLiteral("RG"), QStringLiteral("Novo RG"), QStringLiteral("CPF"), QStringLiteral("Novo CPF"),
             QStringLiteral("Telefones"), QStringLiteral("Fone SMS"), QStringLiteral("Cobertura"), QStringLiteral("Cobertura Para"),
             QStringLiteral("vl. Porcentegem"), QStringLiteral("Vl. Nova Porcentagem"), QStringLiteral("Somente Cobertura"),
             QStringLiteral("Justificativa da exclusão do dependente"), QStringLiteral("Dependente Superior De"),
             QStringLiteral("Dependente Superior Para"), QStringLiteral("Segurado De"), QStringLiteral("Segurado Para")});
        // Stops the layout from squeezing the list to a sliver; inside a scroll area the body can
        // grow instead.
        lvDependentes->setMinimumHeight(160);
        lay->addWidget(lvDependentes);
    }
    v->addWidget(pnlAlteraDependente);

    // Plan.
    pnlAlteraPlano = painel("pnlAlteraPlano", QStringLiteral("Alteração de Plano"));
    {
        auto *g = grade(pnlAlteraPlano);
        campo(g, 0, 0, QStringLiteral("Plano De: "), QStringLiteral("dsPlanoDe"));
        campo(g, 1, 0, QStringLiteral("Adesão De: "), QStringLiteral("dtAdesaoDe"));
        campo(g, 2, 0, QStringLiteral("Carência De:"), QStringLiteral("dtCarenciaDe"));
        campo(g, 3, 0, QStringLiteral("Funcionário De: "), QStringLiteral("nmFuncionarioPlanoDe"));
        campo(g, 0, 2, QStringLiteral("Plano Para:"), QStringLiteral("dsPlanoPara"));
        campo(g, 1, 2, QStringLiteral("Adesão Para:"), QStringLiteral("dtAdesaoPara"));
        campo(g, 2, 2, QStringLiteral("Carência Para:"), QStringLiteral("dtCarenciaPara"));
        campo(g, 3, 2, QStringLiteral("Funcionário Para:"), QStringLiteral("nmFuncionarioPlanoPara"));
    }
    v->addWidget(pnlAlteraPlano);

    // Insured person, with the renunciation term.
    pnlAlteracaoSegurado = painel("pnlAlteracaoSegurado", QStringLiteral("Alteração do Segurado"));
    {
        auto *g = grade(pnlAlteracaoSegurado);
        g->addWidget(tituloAlteracao(QStringLiteral("Alteração De____________"), pnlAlteracaoSegurado), 0, 0, 1, 2);
        g->addWidget(tituloAlteracao(QStringLiteral("Alteração Para____________"), pnlAlteracaoSegurado), 0, 2, 1, 2);
        // One caption serves both sides: the second entry is the column for the insured person
        // before the change, the third the column for the new one.
        const char *campos[][3] = {{"Nome:", "nmPessoaSeguradoAntigo", "nmPessoaSegurado"},
                                   {"CPF:", "cdCPFSeguradoAntigo", "cdCPFSegurado"},
                                   {"RG:", "cdRGSeguradoAntigo", "cdRGSegurado"},
                                   {"Nascimento:", "dtNascimentoSeguradoAntigo", "dtNascimentoSegurado"},
                                   {"Telefones:", "cdTelefonesSeguradoAntigo", "cdTelefonesSegurado"},
                                   {"Celular:", "cdFoneSMSSeguradoAntigo", "cdFoneSMSSegurado"}};
        int l = 1;
        for (const auto &c : campos) {
            campo(g, l, 0, QString::fromUtf8(c[0]), QString::fromLatin1(c[1]));
            // The row advances only after the right-hand field, which keeps old and new side by
            // side. Six fields fill rows 1 to 6, leaving 7 for the renunciation line and 8 for the
            // file controls.
            campo(g, l++, 2, QString::fromUtf8(c[0]), QString::fromLatin1(c[2]));
        }
        lblRenunciaSeguro = tituloAlteracao(QStringLiteral("Cliente abre mão do Seguro : SIM"), pnlAlteracaoSegurado);
        lblRenunciaSeguro->setObjectName(QStringLiteral("lblRenunciaSeguro"));
        g->addWidget(lblRenunciaSeguro, l++, 0, 1, 4);
        auto *caixa = new QHBoxLayout;
        btnBaixarRenuncia = new QPushButton(QStringLiteral("Clique Aqui para Download"), pnlAlteracaoSegurado);
        btnBaixarRenuncia->setObjectName(QStringLiteral("btnBaixarRenuncia"));
        // Read-only, since it doubles as the store for the file's address: the two buttons read it
        // from here, and only MontaSolicitacaoContratual writes it.
        edtAnexoArquivoRenuncia = new QLineEdit(pnlAlteracaoSegurado);
        edtAnexoArquivoRenuncia->setObjectName(QStringLiteral("edtAnexoArquivoRenuncia"));
        edtAnexoArquivoRenuncia->setReadOnly(true);
        btnVisualizarRenuncia = new QPushButton(QStringLiteral("Visualizar Arquivo"), pnlAlteracaoSegurado);
        btnVisualizarRenuncia->setObjectName(QStringLiteral("btnVisualizarRenuncia"));
        caixa->addWidget(btnBaixarRenuncia);
        caixa->addWidget(edtAnexoArquivoRenuncia, 1);
        caixa->addWidget(btnVisualizarRenuncia);
        g->addLayout(caixa, l, 0, 1, 4);
        // With no file on the record the click does nothing, so receivers of the signal get an
        // address that is neither blank nor padded with spaces.
        connect(btnBaixarRenuncia, &QPushButton::clicked, this, [this] {
            if (!edtAnexoArquivoRenuncia->text().trimmed().isEmpty())
                emit BaixarRenuncia(edtAnexoArquivoRenuncia->text().trimmed());
        });
        // Same rule as the download button: a blank address emits nothing.
        connect(btnVisualizarRenuncia, &QPushButton::clicked, this, [this] {
            if (!edtAnexoArquivoRenuncia->text().trimmed().isEmpty())
                emit VisualizarRenuncia(edtAnexoArquivoRenuncia->text().trimmed());
        });
    }
    v->addWidget(pnlAlteracaoSegurado);

    // Billing address.
    pnlAlteracaoEnderecoCobranca = painel("pnlAlteracaoEnderecoCobranca", QStringLiteral("Alteração do Logradouro de Cobrança"));
    {
        auto *g = grade(pnlAlteracaoEnderecoCobranca);
        campo(g, 0, 0, QStringLiteral("Logradouro: "), QStringLiteral("dsEnderecoCobrancaDe"));
        campo(g, 1, 0, QStringLiteral("Número: "), QStringLiteral("nnEnderecoCobrancaDe"));
        campo(g, 2, 0, QStringLiteral("Bairro:"), QStringLiteral("nmBairroCobrancaDe"));
        campo(g, 3, 0, QStringLiteral("Cidade:"), QStringLiteral("nmCidadeCobrancaDe"));
        campo(g, 0, 2, QStringLiteral("Logradouro:"), QStringLiteral("dsEnderecoCobrancaPara"));
        campo(g, 1, 2, QStringLiteral("Número:"), QStringLiteral("nnEnderecoCobrancaPara"));
        campo(g, 2, 2, QStringLiteral("Bairro:"), QStringLiteral("nmBairroCobrancaPara"));
        campo(g, 3, 2, QStringLiteral("Cidade:"), QStringLiteral("nmCidadeCobrancaPara"));
        campo(g, 4, 2, QStringLiteral("Complemento:"), QStringLiteral("dsComplementoCobrancaPara"));
        campo(g, 5, 2, QStringLiteral("CEP:"), QStringLiteral("cdCEPCobranca"));
        campo(g, 6, 2, QStringLiteral("Ponto de Referência"), QStringLiteral("dsPontoRefCobra"));
        g->addWidget(new QLabel(QStringLiteral("Tipo de Alteração:"), pnlAlteracaoEnderecoCobranca), 7, 0);
        // Filled from TipoEnderecoCobranca, not from a column, so it stays out of m_valores.
        lblTipoEnderecoCobranca = new QLabel(pnlAlteracaoEnderecoCobranca);
        lblTipoEnderecoCobranca->setObjectName(QStringLiteral("lblTipoEnderecoCobranca"));
        g->addWidget(lblTipoEnderecoCobranca, 7, 1, 1, 3);
    }
    v->addWidget(pnlAlteracaoEnderecoCobranca);

    // SVA cancellation.
    pnlCancelamentoSVA = painel("pnlCancelamentoSVA", QStringLiteral("Cancelamento SVA"));
    // A single field, so the grid is not kept; the panel's layout owns it.
    campo(grade(pnlCancelamentoSVA), 0, 0, QStringLiteral("Justificativa:"), QStringLiteral("dsJustificativaSVA"));
    v->addWidget(pnlCancelamentoSVA);

    // Due day.
    pnlAlteraVencimento = painel("pnlAlteraVencimento", QStringLiteral("Alteração de Vencimento"));
    {
        auto *g = grade(pnlAlteraVencimento);
        campo(g, 0, 0, QStringLiteral("Vencimento De:"), QStringLiteral("ddVencimentoDe"));
        campo(g, 0, 2, QStringLiteral("Vencimento Para:"), QStringLiteral("ddVencimentoPara"));
    }
    v->addWidget(pnlAlteraVencimento);

    // Branch.
    pnlAlteraFilial = painel("pnlAlteraFilial", QStringLiteral("Alteração de Filial"));
    {
        auto *g = grade(pnlAlteraFilial);
        campo(g, 0, 0, QStringLiteral("Filial De:"), QStringLiteral("filialDe"));
        campo(g, 0, 2, QStringLiteral("Filial Para:"), QStringLiteral("filialPara"));
    }
    v->addWidget(pnlAlteraFilial);

    // Residence address.
    pnlAlteraEndereco = painel("pnlAlteraEndereco", QStringLiteral("Alteração do Logradouro Residencial"));
    {
        auto *g = grade(pnlAlteraEndereco);
        // The residence fields mirror the billing ones above, but their column names lack
        // "Cobranca". Names must differ across all panels, because m_valores keeps one label per
        // column.
        campo(g, 0, 0, QStringLiteral("Logradouro: "), QStringLiteral("dsEnderecoDe"));
        campo(g, 1, 0, QStringLiteral("Número: "), QStringLiteral("nnEnderecoDe"));
        campo(g, 2, 0, QStringLiteral("Bairro:"), QStringLiteral("nmBairroDe"));
        campo(g, 3, 0, QStringLiteral("Cidade:"), QStringLiteral("nmCidadeDe"));
        campo(g, 0, 2, QStringLiteral("Logradouro:"), QStringLiteral("dsEnderecoPara"));
        campo(g, 1, 2, QStringLiteral("Número:"), QStringLiteral("nnEnderecoPara"));
        campo(g, 2, 2, QStringLiteral("Bairro:"), QStringLiteral("nmBairroPara"));
        campo(g, 3, 2, QStringLiteral("Cidade:"), QStringLiteral("nmCidadePara"));
        campo(g, 4, 2, QStringLiteral("Complemento:"), QStringLiteral("dsComplementoPara"));
        campo(g, 5, 2, QStringLiteral("CEP:"), QStringLiteral("cdCEP"));
        campo(g, 6, 2, QStringLiteral("Ponto de Referência"), QStringLiteral("dsPontoRefReside"));
    }
    v->addWidget(pnlAlteraEndereco);

    // Employee.
    pnlAlteracaoRepresentante = painel("pnlAlteracaoRepresentante", QStringLiteral("Alteração de Funcionário"));
    {
        auto *g = grade(pnlAlteracaoRepresentante);
        campo(g, 0, 0, QStringLiteral("Funcionário De: "), QStringLiteral("nmFuncionarioDe"));
        campo(g, 0, 2, QStringLiteral("Funcionário Para:"), QStringLiteral("nmFuncionarioPara"));
        g->addWidget(new QLabel(QStringLiteral("Tipo de Alteração:"), pnlAlteracaoRepresentante), 1, 0);
        // Says whether the plan's or the fee's employee changes; the text is chosen from two flags
        // when the request is loaded.
        lblTipoFuncionario = new QLabel(pnlAlteracaoRepresentante);
        lblTipoFuncionario->setObjectName(QStringLiteral("lblTipoFuncionario"));
        g->addWidget(lblTipoFuncionario, 1, 1, 1, 3);
    }
    v->addWidget(pnlAlteracaoRepresentante);

    // Automatic debit.
    pnlDebito = painel("pnlDebito", QStringLiteral("Solicitação de Débito Automático"));
    {
        auto *g = grade(pnlDebito);
        campo(g, 0, 0, QStringLiteral("Banco:"), QStringLiteral("nmBanco"));
        campo(g, 1, 0, QStringLiteral("CPF:"), QStringLiteral("cdCPFBancoDebito"));
        campo(g, 0, 2, QStringLiteral("Agência:"), QStringLiteral("cdAgenciaBancoDebito"));
        campo(g, 1, 2, QStringLiteral("Conta:"), QStringLiteral("cdContaBancoDebito"));
        campo(g, 2, 2, QStringLiteral("Operação:"), QStringLiteral("cdContaOperacao"));
    }
    v->addWidget(pnlDebito);
    // Takes up the leftover height, so that the few panels shown stay at the top instead of
    // spreading over the window.
    v->addStretch(1);

    // Every panel starts hidden except the top line, which is absent from this list. A new panel
    // has to be added here, or it would show for every request whatever its flags say.
    for (QFrame *p : {pnlAlteracaoTitular, pnlAlteraDependente, pnlAlteraPlano, pnlAlteracaoSegurado,
                      pnlAlteracaoEnderecoCobranca, pnlCancelamentoSVA, pnlAlteraVencimento, pnlAlteraFilial,
                      pnlAlteraEndereco, pnlAlteracaoRepresentante, pnlDebito})
        p->setVisible(false);
    // Hidden separately from their panel because the insured person can change without a
    // renunciation; showing pnlAlteracaoSegurado alone must not bring them up.
    lblRenunciaSeguro->setVisible(false);
    btnBaixarRenuncia->setVisible(false);
    edtAnexoArquivoRenuncia->setVisible(false);
    btnVisualizarRenuncia->setVisible(false);
}

// Creates a framed panel with a vertical layout and, unless the title is empty, a bold title as
// its first item. The top line passes an empty title and so gets none.
QFrame *TPainelAlteracaoContratual::painel(const char *nome, const QString &tituloPainel)
{
    // `this` is only the first parent: adding the panel to the body's layout moves it under the
    // scrolled widget.
    auto *p = new QFrame(this);
    p->setObjectName(QString::fromLatin1(nome));
    p->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(p);
    if (!tituloPainel.isEmpty())
        v->addWidget(tituloAlteracao(tituloPainel, p));
    return p;
}

// Adds a caption and an empty value label to the grid and registers the label under the column
// name. That registration is what gets it filled, so a new field needs only a campo() call and a
// column of that name in the result of kSqlAlteracao.
QLabel *TPainelAlteracaoContratual::campo(QGridLayout *g, int linha, int coluna, const QString &legenda,
                                          const QString &nomeColuna)
{
    // A grid already inside a panel's layout reports that panel; one not yet placed reports none,
    // and the labels then start under this widget.
    QWidget *pai = g->parentWidget() ? g->parentWidget() : this;
    g->addWidget(new QLabel(legenda, pai), linha, coluna);
    auto *l = new QLabel(pai);
    l->setObjectName(QStringLiteral("lbl") + nomeColuna);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(l, linha, coluna + 1);
    // The key is lower case, so matching does not hinge on how the name is written. Inserting the
    // same column twice would replace the first label, which would then stay blank.
    m_valores.insert(nomeColuna.toLower(), l);
    return l;
}

// Paints the label navy when the old and new texts differ. It never restores the normal colour,
// and a null label is accepted and ignored.
void TPainelAlteracaoContratual::DestacaDiferenca(const QString &de, const QString &para, QLabel *rotulo)
{
    // Blanks at the ends do not count: "123 " against "123" leaves the label as it is, while an
    // empty old value against "123" colours it.
    if (!rotulo || de.trimmed() == para.trimmed())
        return;
    QPalette p = rotulo->palette();
    // WindowText is the palette role a QLabel draws its text with; the rest of the palette is
    // kept.
    p.setColor(QPalette::WindowText, kAzulMarinhoAlteracao);
    rotulo->setPalette(p);
}

// Works out the request type from the holder flags. The tests run in rising precedence, each
// overwriting the one before: with `corrige` and `substitui` both set, the substitution text wins,
// and `externo` wins over both. With none of the three set the text is empty.
QString TPainelAlteracaoContratual::TipoAlteracaoTitular(bool corrige, bool substitui, bool viraDependente, bool externo,
                                                         bool saiDoContrato)
{
    QString t;
    if (corrige)
        t = QStringLiteral("Corrigir Titular");
    // Here the holder leaves the contract unless `viraDependente` is set.
    if (substitui)
        t = viraDependente ? QStringLiteral("Substituir Titular Por Dependente - O Titular Continuará como Dependente")
                           : QStringLiteral("Substituir Titular Por Dependente - O Titular Sairá do Contrato");
    // The default is the reverse of the case above: the holder stays as a dependant unless
    // `saiDoContrato` is set. The two flags are therefore not interchangeable, and each is read
    // only in its own case.
    if (externo)
        t = saiDoContrato ? QStringLiteral("Substituir Titular Por Pessoa Externa - O Titular Sairá do Contrato")
                          : QStringLiteral("Substituir Titular Por Pessoa Externa - O Titular Continuará como Dependente");
    return t;
}

// Inclusion is tested before exclusion and wins if both are set; with neither flag the request
// counts as a modification.
QString TPainelAlteracaoContratual::TipoEnderecoCobranca(bool incluir, bool excluir)
{
    if (incluir)
        return QStringLiteral("Incluir Endereço de Cobrança");
    if (excluir)
        return QStringLiteral("Excluir Endereço de Cobrança");
    return QStringLiteral("Modificar Endereço de Cobrança");
}

// Loads a request into the panels built by the constructor. Panels are only switched on here, each
// by its own flag, so one request can show several at once.
void TPainelAlteracaoContratual::MontaSolicitacaoContratual(int idSolicitacao)
{
    // The contract, its holder and the requester are inner joins: if one is absent no row comes
    // back, the loop is skipped and the panel stays as it was. The insured person and the bank are
    // left joins and may be empty.
    auto q = db::NovaQuery(QString::fromLatin1(kSqlAlteracao), nullptr, {{QStringLiteral("s"), idSolicitacao}});
    bool listaDependentes = false;
    int idAlteracao = 0;
    // Records arrive in idAlteracaoContratual order and each one rewrites the labels, so the
    // values left on screen are those of the last.
    for (; !q->eof(); q->next()) {
        const db::Query &r = *q;
        lblSolicitacao->setText(visores::TextoData(r.fieldByName(QStringLiteral("dtSolicitacao")).value()));
        // nmPessoa is the person who made the request; the contract's holder comes under the alias
        // nmTitular.
        lblSolicitante->setText(visores::Texto(r, "nmPessoa"));
        lblContrato->setText(visores::Texto(r, "cdContrato"));
        lblTitular->setText(visores::Texto(r, "nmTitular"));
        // Fills all registered labels, including those in panels that stay hidden, so the flag
        // tests below need only reveal a panel. The keys are lower case while other reads use
        // mixed case, so this relies on fieldByName ignoring case.
        for (auto it = m_valores.cbegin(); it != m_valores.cend(); ++it)
            it.value()->setText(visores::TextoValor(r.fieldByName(it.key()).value()));
        idAlteracao = r.fieldByName(QStringLiteral("idAlteracaoContratual")).asInteger();

        // Any of the five flags opens the holder panel. The last two only qualify a substitution:
        // if one stands alone, the panel shows with an empty request type.
        if (flagAlteracao(r, "flCorrigeTitular") || flagAlteracao(r, "flSubstituiTitular") || flagAlteracao(r, "flTitularExterno")
            || flagAlteracao(r, "flTitularSaiDoContrato") || flagAlteracao(r, "flTitularViraDependente")) {
            pnlAlteracaoTitular->setVisible(true);
            lblTipoAlteracaoTitular->setText(TipoAlteracaoTitular(flagAlteracao(r, "flCorrigeTitular"), flagAlteracao(r, "flSubstituiTitular"),
                                                                  flagAlteracao(r, "flTitularViraDependente"),
                                                                  flagAlteracao(r, "flTitularExterno"), flagAlteracao(r, "flTitularSaiDoContrato")));
            // Each entry gives the old column, the new column and the column whose label is
            // coloured. The third differs from the second for the mobile: the values compared are
            // cdFoneSMSDe and cdFoneSMSPara, but the label on screen belongs to the formatted
            // cdFoneSMS.
            const char *pares[][3] = {{"nmTitularDe", "nmTitularPara", "nmTitularPara"},
                                      {"dtNascimentoDe", "dtNascimentoPara", "dtNascimentoPara"},
                                      {"cdRGDe", "cdRGPara", "cdRGPara"},
                                      {"cdCPFDe", "cdCPFNovo", "cdCPFNovo"},
                                      {"dsTelefoneDe", "dsTelefonePara", "dsTelefonePara"},
                                      {"nmProfissaoDe", "nmProfissaoPara", "nmProfissaoPara"},
                                      {"dsEstadoCivilDe", "dsEstadoCivilPara", "dsEstadoCivilPara"},
                                      {"nmReligiaoDe", "nmReligiaoPara", "nmReligiaoPara"},
                                      {"nmParentescoDe", "nmParentescoPara", "nmParentescoPara"},
                                      {"cdFoneSMSDe", "cdFoneSMSPara", "cdFoneSMS"}};
            for (const auto &p : pares)
                DestacaDiferenca(visores::TextoValor(r.fieldByName(QString::fromLatin1(p[0])).value()),
                                 visores::TextoValor(r.fieldByName(QString::fromLatin1(p[1])).value()),
                                 Valor(QString::fromLatin1(p[2])));
        }
        if (flagAlteracao(r, "flAlteracaoSegurado")) {
            pnlAlteracaoSegurado->setVisible(true);
            // One flag drives the notice, both buttons and the address box, so they appear and
            // disappear together.
            const bool renuncia = flagAlteracao(r, "flRenunciaSeguro");
            lblRenunciaSeguro->setVisible(renuncia);
            btnBaixarRenuncia->setVisible(renuncia);
            edtAnexoArquivoRenuncia->setVisible(renuncia);
            btnVisualizarRenuncia->setVisible(renuncia);
            // The address is stored even when the box is hidden; the buttons read it when clicked.
            edtAnexoArquivoRenuncia->setText(visores::Texto(r, "urlAnexoTermoRenuncia"));
        }
        if (flagAlteracao(r, "flAlteraPlano"))
            pnlAlteraPlano->setVisible(true);
        if (flagAlteracao(r, "flCancelamentoSVA"))
            pnlCancelamentoSVA->setVisible(true);
        if (flagAlteracao(r, "flGeraDebito"))
            pnlDebito->setVisible(true);
        if (flagAlteracao(r, "flAlteraVencimento"))
            pnlAlteraVencimento->setVisible(true);
        if (flagAlteracao(r, "flAlteraFilial"))
            pnlAlteraFilial->setVisible(true);
        // Plan and fee employee share one panel. If both flags are set, the text names the plan,
        // since that flag is tested first.
        if (flagAlteracao(r, "flAlteraFuncionario") || flagAlteracao(r, "flAlteraFuncionarioTaxa")) {
            pnlAlteracaoRepresentante->setVisible(true);
            lblTipoFuncionario->setText(flagAlteracao(r, "flAlteraFuncionario") ? QStringLiteral("Funcionário do Plano")
                                                                        : QStringLiteral("Funcionário da Taxa"));
        }
        if (flagAlteracao(r, "flAlteraEndereco"))
            pnlAlteraEndereco->setVisible(true);
        if (flagAlteracao(r, "flAlteraEnderecoCobranca")) {
            pnlAlteracaoEnderecoCobranca->setVisible(true);
            lblTipoEnderecoCobranca->setText(
                TipoEnderecoCobranca(flagAlteracao(r, "flIncluirEnderecoCobranca"), flagAlteracao(r, "flExcluirEnderecoCobranca")));
        }
        if (flagAlteracao(r, "flAlteracaoDependente")) {
            pnlAlteraDependente->setVisible(true);
            // Only noted here; the list is loaded once, after the loop, when the id of the change
            // record is known.
            listaDependentes = true;
        }
    }
    if (listaDependentes)
        MontaSolicitacaoContratualDependente(idAlteracao);
}

// Fills the list with the dependant changes of one change record, one row each, in the order the
// query gives: exclusions, inclusions, corrections.
void TPainelAlteracaoContratual::MontaSolicitacaoContratualDependente(int idAlteracaoContratual)
{
    // Removes the rows but keeps the headings, so a repeated load does not pile up.
    lvDependentes->clear();
    auto q = db::NovaQuery(QString::fromLatin1(kSqlDependentes), nullptr, {{QStringLiteral("a"), idAlteracaoContratual}});
    for (; !q->eof(); q->next()) {
        const db::Query &r = *q;
        // The table holds exactly one kind flag per row.
        QString tipo;
        // The text chosen here is also used further down to pick the colour. A row with none of
        // the three flags is skipped before any item is created, so it leaves no blank line.
        if (flagAlteracao(r, "flIncluiDependente"))
            tipo = QStringLiteral("Inclusão");
        else if (flagAlteracao(r, "flExcluiDependente"))
            tipo = QStringLiteral("Exclusão");
        else if (flagAlteracao(r, "flCorrigeNomeDependente"))
            tipo = QStringLiteral("Alteração");
        else
            continue;
        // Building the item with the list as parent appends it and gives the list ownership.
        auto *it = new QTreeWidgetItem(lvDependentes);
        it->setText(0, tipo);
        // Carries the record's id on the row without spending a visible column on it.
        it->setData(0, Qt::UserRole, r.fieldByName(QStringLiteral("idAlteraDependente")).asInteger());
        // Starts at 1 because column 0 already holds the kind of change.
        int c = 1;
        for (const char *coluna : kColunasDependenteAlteracao) {
            const QVariant v = r.fieldByName(QString::fromLatin1(coluna)).value();
            // These two columns are yes/no values and show as words; a null reads as false and
            // shows "Não". The names are C strings, so qstrcmp compares their text where == would
            // compare addresses.
            const bool simNao = qstrcmp(coluna, "flDependenteAdicional") == 0 || qstrcmp(coluna, "flSomenteCobertura") == 0;
            it->setText(c++, simNao ? (v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não")) : visores::TextoValor(v));
        }
        // Stays invalid unless a case below applies, which leaves the row in the list's normal
        // colour.
        QColor cor;
        // Reads the cells just written, so it must come after the fill. Coverage comes first: a
        // correction with text in column 17 or 18 turns blue, not purple.
        if (!it->text(kColunaCoberturaAlteracao).isEmpty() || !it->text(kColunaCoberturaParaAlteracao).isEmpty())
            cor = kAzulBeneficiarioAlteracao;
        else if (tipo == QStringLiteral("Alteração"))
            cor = kRoxoCorrecaoAlteracao;
        // The foreground is set cell by cell because an item has no single colour for the whole
        // row.
        if (cor.isValid())
            for (int i = 0; i < lvDependentes->columnCount(); ++i)
                it->setForeground(i, cor);
    }
}

// Replaces the scroll area's own wheel step with a fixed one and passes every other event on.
bool TPainelAlteracaoContratual::eventFilter(QObject *o, QEvent *e)
{
    // The wheel moves the window 20 pixels a notch.
    if (o == Rolagem->viewport() && e->type() == QEvent::Wheel) {
        auto *w = static_cast<QWheelEvent *>(e);
        // Only the sign counts: -120 moves down 20 pixels and 120 moves up 20, and a larger delta
        // in one event still moves 20. A purely horizontal wheel has 0 here and is left to the
        // default handling.
        const int dy = w->angleDelta().y();
        if (dy != 0) {
            QScrollBar *b = Rolagem->verticalScrollBar();
            // The scroll bar clamps the value to its range, so no check is needed at either end.
            b->setValue(b->value() + (dy < 0 ? 20 : -20));
            // Marks the event as handled; otherwise the scroll area would add its own step to this
            // one.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace cpd
