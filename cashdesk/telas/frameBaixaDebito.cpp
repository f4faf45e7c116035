/*
 * Builds and runs the settlement frame shared by several kinds of debt, each of which supplies its
 * SQL, header columns and notices through virtual methods and the Documento struct. A kind sets up
 * its header with CabecalhoDoDocumento, and MostraPrincipal later fills it from qryPrincipal, the
 * debtor row that Campo and TextoCampo read. ExibeInformacoes drives a load: open the debtor, give
 * notices, ask whether it may be settled, then tick an invoice. After a settlement, Autenticar
 * joins invoice and debtor data and passes them to a replaceable function.
 */
#include "cashdesk/telas/frameBaixaDebito.h"

#include "cashdesk/autenticacao/Autenticacao.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/util/Dinheiro.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

namespace frameDebito {

// The object name does more than identify the label: LimpaDetalhes empties the header labels that
// have one. Mouse selection lets the user copy the value.
QLabel *Valor(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Leave `nome` out for a fixed caption. In the header a named caption would be wiped by
// LimpaDetalhes along with the values.
QLabel *Legenda(QWidget *pai, const QString &texto, const char *nome = nullptr)
{
    auto *l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QString::fromLatin1(nome));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace frameDebito

// documento.campo is kept as a bare pointer, so the text it points to must outlive the frame, as a
// string literal does.
TframeBaixaDebito::TframeBaixaDebito(const QString &nome, const QString &tipoDeFatura, Documento documento, QWidget *parent)
    : TframeBaixaPAI(parent), m_documento(std::move(documento))
{
    setObjectName(nome);
    lblTipoDeFatura->setText(tipoDeFatura);
    lblTipoDeFatura->setStyleSheet(QStringLiteral("color: black; font-weight: bold;"));

    pnlCabecalho = new QWidget(this);
    pnlCabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    m_cabecalho = new QGridLayout(pnlCabecalho);
    // Goes in as the second item of the base's layout. The cast is unchecked and relies on that
    // layout being a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, pnlCabecalho);

    pnlDetalhes = new QWidget(tbsDetalhes);
    pnlDetalhes->setObjectName(QStringLiteral("pnlDetalhes"));
    m_detalhes = new QGridLayout(pnlDetalhes);
    // Adds a caption and its value below the last row. The heading takes row 0, so rowCount() is 1
    // at the first call: the branch goes to row 1, the adhesion date to row 2, and so on.
    auto linha = [&](QLabel *legenda, const char *nome) {
        QLabel *v = frameDebito::Valor(pnlDetalhes, nome);
        const int r = m_detalhes->rowCount();
        m_detalhes->addWidget(legenda, r, 0);
        m_detalhes->addWidget(v, r, 1);
        return v;
    };
    lblFlPessoaFisica = frameDebito::Legenda(pnlDetalhes, QStringLiteral("Pessoa Física"), "lblFlPessoaFisica");
    m_detalhes->addWidget(lblFlPessoaFisica, 0, 0, 1, 2);
    lblNmFilial = linha(frameDebito::Legenda(pnlDetalhes, QStringLiteral("Filial:")), "lblNmFilial");
    lblDtAdesao = linha(frameDebito::Legenda(pnlDetalhes, QStringLiteral("Adesão:")), "lblDtAdesao");
    // This caption and those of RG and birth date are kept in members because PreenchePessoa
    // rewords them for a legal person.
    lblCPF = frameDebito::Legenda(pnlDetalhes, QStringLiteral("CPF:"), "lblCPF");
    lblCdCPF = linha(lblCPF, "lblCdCPF");
    lblRG = frameDebito::Legenda(pnlDetalhes, QStringLiteral("RG:"), "lblRG");
    lblCdRG = linha(lblRG, "lblCdRG");
    lblNascimento = frameDebito::Legenda(pnlDetalhes, QStringLiteral("Nascimento:"), "lblNascimento");
    lblDtNascimento = linha(lblNascimento, "lblDtNascimento");
    lblCdTelefones = linha(frameDebito::Legenda(pnlDetalhes, QStringLiteral("Telefones:")), "lblCdTelefones");
    lblFoneSMS = linha(frameDebito::Legenda(pnlDetalhes, QStringLiteral("Fone SMS:")), "lblFoneSMS");
    lblEndereco = linha(frameDebito::Legenda(pnlDetalhes, QStringLiteral("Endereço:")), "lblEndereco");
    lblNmBairro = linha(frameDebito::Legenda(pnlDetalhes, QStringLiteral("Bairro:")), "lblNmBairro");
    lblDsComplemento = linha(frameDebito::Legenda(pnlDetalhes, QStringLiteral("Complemento:")), "lblDsComplemento");
    lblNmCidadeReside = linha(frameDebito::Legenda(pnlDetalhes, QStringLiteral("Cidade:")), "lblNmCidadeReside");
    lblNmEstadoReside = linha(frameDebito::Legenda(pnlDetalhes, QStringLiteral("Estado:")), "lblNmEstadoReside");
    tbsDetalhes->layout()->addWidget(pnlDetalhes);
}

TframeBaixaDebito::~TframeBaixaDebito() = default;

// Returns a reference to one static function shared by all the frames of this class, so assigning
// to it changes how each of them authenticates until it is assigned again.
TframeBaixaDebito::Autenticacao &TframeBaixaDebito::FabricaAutenticacao()
{
    static Autenticacao f = [](QWidget *dono, const DadosDaAutenticacao &dados) {
        AutenticaPagamento(dono, Local->Sessao(), dados);
    };
    return f;
}

QString TframeBaixaDebito::Moeda(const QVariant &v)
{
    // A null amount shows as blank, which keeps it distinct from a real zero.
    if (v.isNull())
        return QString();
    return QStringLiteral("R$ ") + util::Dinheiro::deVariant(v).formatado();
}

QString TframeBaixaDebito::Data(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString TframeBaixaDebito::CPFComMascara(const QVariant &cpf)
{
    if (cpf.isNull())
        return QString();
    const QString d = cpf.toString().trimmed();
    // The mask needs exactly 11 characters: 12345678901 becomes 123.456.789-01. A text of another
    // length is returned trimmed but unmasked.
    if (d.size() != 11)
        return d;
    return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-') + d.mid(9);
}

QLabel *TframeBaixaDebito::Cabecalho(const QString &legenda, const char *nome, int linha, int coluna)
{
    // Each logical column takes two grid columns, caption then value: column 0 uses 0 and 1,
    // column 1 uses 2 and 3.
    m_cabecalho->addWidget(frameDebito::Legenda(pnlCabecalho, legenda), linha, coluna * 2);
    QLabel *v = frameDebito::Valor(pnlCabecalho, nome);
    m_cabecalho->addWidget(v, linha, coluna * 2 + 1);
    return v;
}

// Must run before the first MostraPrincipal, which writes to lblNmPessoa without testing it; the
// pointer is null until this method sets it. Call it once, since a second call would append the
// same lines to m_linhas again.
void TframeBaixaDebito::CabecalhoDoDocumento(std::initializer_list<CampoDoCabecalho> documento, const QString &legendaPessoa)
{
    int coluna = 0;
    for (const CampoDoCabecalho &c : documento) {
        *c.rotulo = Cabecalho(c.legenda, c.nome, 0, coluna++);
        // The label was just stored in the kind's own member through `rotulo`; the copy kept here
        // lets MostraPrincipal fill it without knowing the kind. The column name is stored as a
        // pointer and must live as long as the frame.
        m_linhas.append({*c.rotulo, c.coluna, c.data});
    }
    lblNmPessoa = Cabecalho(legendaPessoa, "lblNmPessoa", 1, 0);
}

// Labels made here aren't in the list that LimpaDetalhes empties, apart from one assigned to
// lblPontoReferencia; the kind clears its others in LimpaRotulos.
QLabel *TframeBaixaDebito::Detalhe(const QString &legenda, const char *nome)
{
    const int r = m_detalhes->rowCount();
    m_detalhes->addWidget(frameDebito::Legenda(pnlDetalhes, legenda), r, 0);
    QLabel *v = frameDebito::Valor(pnlDetalhes, nome);
    m_detalhes->addWidget(v, r, 1);
    return v;
}

void TframeBaixaDebito::LimpaDetalhes()
{
    // Captions in the header have no object name, so this test empties the values and leaves the
    // captions standing.
    for (QLabel *l : pnlCabecalho->findChildren<QLabel *>())
        if (!l->objectName().isEmpty())
            l->clear();
    // Listed one by one because some captions on this page, such as lblCPF, do have names and the
    // header's test would erase them.
    for (QLabel *l : {lblNmFilial, lblDtAdesao, lblCdCPF, lblCdRG, lblDtNascimento, lblCdTelefones, lblFoneSMS,
                      lblEndereco, lblNmBairro, lblDsComplemento, lblNmCidadeReside, lblNmEstadoReside})
        l->clear();
    if (lblPontoReferencia)
        lblPontoReferencia->clear();
    // A legal person may have been shown before, so the captions return to their natural-person
    // wording. PessoaFisica() reads this heading and therefore answers true on a cleared screen.
    lblFlPessoaFisica->setText(QStringLiteral("Pessoa Física"));
    lblCPF->setText(QStringLiteral("CPF:"));
    lblRG->setText(QStringLiteral("RG:"));
    lblNascimento->setText(QStringLiteral("Nascimento:"));
}

void TframeBaixaDebito::LimpaTela()
{
    IDPrincipal = 0;
    LimpaDetalhes();
    LimpaRotulos();
    TframeBaixaPAI::LimpaTela();
}

void TframeBaixaDebito::AbrePrincipal(const QString &sql, int ID, const QString &arquivo)
{
    qryPrincipal->close();
    qryPrincipal->setSQL(sql);
    qryPrincipal->bind(QStringLiteral("id"), ID);
    // Bound only when the SQL has the parameter, as not each kind's query needs the user. The
    // search is case-sensitive, so the name must be spelt exactly this way.
    if (sql.contains(QStringLiteral(":idUsuario")))
        qryPrincipal->bind(QStringLiteral("idUsuario"), Local->idUsuario);
    // Saved after binding and before opening, so the text is already on file if the query fails to
    // open.
    if (!arquivo.isEmpty())
        Local->SalvaTextoSQL(qryPrincipal.get(), arquivo);
    qryPrincipal->open();
    qryPrincipal->first();
}

QVariant TframeBaixaDebito::Campo(const char *nome) const
{
    const QString n = QString::fromLatin1(nome);
    // The order matters: the query must be open before it is asked for rows or columns. A column
    // that a kind's SQL doesn't select gives null, which lets shared code read optional columns.
    if (!qryPrincipal->active() || qryPrincipal->isEmpty() || !qryPrincipal->hasField(n))
        return QVariant();
    return qryPrincipal->value(n);
}

QString TframeBaixaDebito::TextoCampo(const char *nome) const
{
    const QVariant v = Campo(nome);
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool TframeBaixaDebito::MostraPrincipal(const QString &sql, int ID, const char *campoNumero,
                                        const char *campoComplemento, const QString &arquivo)
{
    AbrePrincipal(sql, ID, arquivo);
    // Returns before touching a label, so the screen keeps what it showed; the caller has to act
    // on the false.
    if (qryPrincipal->isEmpty())
        return false;
    for (const LinhaDoCabecalho &l : std::as_const(m_linhas)) {
        if (!l.coluna)
            l.rotulo->clear();
        else
            l.rotulo->setText(l.data ? Data(Campo(l.coluna)) : TextoCampo(l.coluna));
    }
    lblNmPessoa->setText(TextoCampo("nmPessoa"));
    // A null or absent flPessoaFisica converts to false, so the debtor is then shown as a legal
    // person.
    PreenchePessoa(Campo("flPessoaFisica").toBool(), campoNumero, campoComplemento);
    if (lblPontoReferencia)
        lblPontoReferencia->setText(TextoCampo("dsPontoRefReside"));
    return true;
}

void TframeBaixaDebito::AvisosDoContrato(const char *campoTitular, bool consignado)
{
    // A debt without a contract has a null or missing column here, which converts to 0 and ends
    // the method with no notices.
    const int idContrato = Campo("idContrato").toInt();
    if (idContrato <= 0)
        return;
    VerificaAtrasosContrato(idContrato, false, false, TextoCampo("cdContrato"), TextoCampo(campoTitular));
    VerificaAposentados(idContrato);
    // PessoaFisica() depends on the heading written by PreenchePessoa, so MostraPrincipal has to
    // run before these notices.
    if (consignado && PessoaFisica())
        VerificaLimiteConsignado(TextoCampo("cdCPF"), idContrato);
}

// The heading's text is the state itself. Rewording "Pessoa Física" means changing it here, in the
// constructor, in LimpaDetalhes and in PreenchePessoa together.
bool TframeBaixaDebito::PessoaFisica() const
{
    return lblFlPessoaFisica->text() == QStringLiteral("Pessoa Física");
}

void TframeBaixaDebito::PreenchePessoa(bool fisica, const char *campoNumero, const char *campoComplemento)
{
    auto texto = [&](const char *n) { return TextoCampo(n); };
    // EstadoF is the state shown with the branch; EstadoR, further down, goes with the address.
    lblNmFilial->setText(Campo("nmFilial").toString() + QStringLiteral(" - ") + texto("EstadoF"));
    if (fisica) {
        lblFlPessoaFisica->setText(QStringLiteral("Pessoa Física"));
        lblCPF->setText(QStringLiteral("CPF:"));
        lblCdCPF->setText(CPFComMascara(Campo("cdCPF")));
        lblRG->setText(QStringLiteral("RG:"));
        lblCdRG->setText(texto("cdRG"));
        lblNascimento->setText(QStringLiteral("Nascimento:"));
        lblDtNascimento->setText(Data(Campo("dtNascimento")));
    } else {
        // The same three rows are reused for a legal person: CPF turns into CNPJ, RG into the
        // company name, and the birth row is left blank.
        lblFlPessoaFisica->setText(QStringLiteral("Pessoa Jurídica"));
        lblCPF->setText(QStringLiteral("CNPJ:"));
        lblCdCPF->setText(texto("cdCNPJ"));
        lblRG->setText(QStringLiteral("Razão Social:"));
        lblCdRG->setText(texto("nmRazaoSocial"));
        lblNascimento->clear();
        lblDtNascimento->clear();
    }
    lblFoneSMS->setText(texto("cdFoneSMS"));
    lblEndereco->setText(texto("nmLogradouro") + QLatin1Char(' ') + texto(campoNumero));
    lblNmBairro->setText(texto("nmBairro"));
    lblDsComplemento->setText(texto(campoComplemento));
    lblNmCidadeReside->setText(texto("nmCidade"));
    lblNmEstadoReside->setText(texto("EstadoR"));
}

void TframeBaixaDebito::DefineBoletoEmTela()
{
    flBoletoEmTelaUsuario = Campo("flBoletoEmTelaUsuario").toBool();
    // All three conditions must hold. The branch check comes last and is skipped when either flag
    // is false or null.
    flBoletoEmTela = Campo("flBoletoEmTela").toBool() && flBoletoEmTelaUsuario && PermiteCorbanFilialRestrita();
}

// Each early return leaves no invoice ticked by this method: the debtor wasn't found, or
// PodeBaixar refused it after the notices.
void TframeBaixaDebito::ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor)
{
    // Reset for each debtor, so a permission given for the previous one doesn't carry over.
    PermiteFaturaAnteriorAberta = false;
    // A key that names nothing (deleted meanwhile): nothing to settle.
    if (!AbreDevedor(ID, QStringLiteral("O registro informado não foi encontrado!")))
        return;
    Avisos();
    if (!PodeBaixar())
        return;
    if (qryFaturasAbertas->active() && !qryFaturasAbertas->isEmpty()) {
        // Filling the list leaves the query past its last row, so it is rewound to read the first
        // invoice's reference when none was given.
        qryFaturasAbertas->first();
        const QString ref = Referencia.trimmed().isEmpty()
                                ? qryFaturasAbertas->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed()
                                : Referencia;
        MarcaFaturaAberta(ID, ref);
    }
    // Receives the reference as it came in, not the one chosen above, so an empty one still
    // reaches it as empty.
    AvisaAnteriorAberta(Referencia, UsouLeitor);
}

void TframeBaixaDebito::MontaFaturasAbertas(int ID)
{
    TframeBaixaPAI::MontaFaturasAbertas(ID);
    qryFaturasAbertas->close();
    qryFaturasAbertas->setSQL(SqlFaturasAbertas());
    qryFaturasAbertas->bind(QStringLiteral("id"), ID);
    if (!m_documento.arquivoAbertas.isEmpty())
        Local->SalvaTextoSQL(qryFaturasAbertas.get(), m_documento.arquivoAbertas);
    qryFaturasAbertas->open();
    {
        // Clearing the list and setting check states would emit signals for rows still being
        // built. The inner block ends the blocking as soon as the list is complete.
        QSignalBlocker b(lsvFaturasAbertas);
        lsvFaturasAbertas->clear();
        for (qryFaturasAbertas->first(); !qryFaturasAbertas->eof(); qryFaturasAbertas->next()) {
            auto campo = [&](const char *n) { return qryFaturasAbertas->fieldByName(QString::fromLatin1(n)).value(); };
            auto *item = new QTreeWidgetItem(lsvFaturasAbertas);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Setting a state is what makes the check box appear; the flag alone only allows it to
            // be changed.
            item->setCheckState(0, Qt::Unchecked);
            item->setData(0, Qt::UserRole, campo("idFatura").toInt());
            item->setText(0, campo("cdReferencia").toString().trimmed());
            item->setText(1, Moeda(campo("vlFatura")));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(2, Data(campo("dtVencimento")));
        }
    }
    // Without a host form the list is still filled, but there is no button to switch and no
    // empty-list notice.
    if (!FormBaixa)
        return;
    if (qryFaturasAbertas->isEmpty()) {
        Local->MSG_OK(m_documento.semFaturas);
        FormBaixa->btnBaixar()->setEnabled(false);
    } else {
        FormBaixa->btnBaixar()->setEnabled(true);
    }
}

void TframeBaixaDebito::MontaFaturasPagas(int ID)
{
    TframeBaixaPAI::MontaFaturasPagas(ID);
    qryFaturasPagas->close();
    qryFaturasPagas->setSQL(SqlFaturasPagas());
    qryFaturasPagas->bind(QStringLiteral("id"), ID);
    qryFaturasPagas->open();
    PreencheFaturasPagas(false);
}

bool TframeBaixaDebito::PreBaixa(int, const QDateTime &, QString &Erro)
{
    // Clears any text left from an earlier invoice, so success never comes back with an old error
    // message.
    Erro.clear();
    return true;
}

void TframeBaixaDebito::Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia,
                                   const QDate &dtVencimento, const QDateTime &DataPgto)
{
    TframeBaixaPAI::Autenticar(idFatura, vlFatura, cdReferencia, dtVencimento, DataPgto);
    DadosDaAutenticacao d;
    d.idFatura = idFatura;
    // The type and document number come from the invoice's own row, whereas the receipt text below
    // takes the number from the debtor's row.
    d.campos = CamposDaFatura(ValorDaFatura(idFatura, QStringLiteral("idTipoFatura")).toInt(),
                              ValorDaFatura(idFatura, QString::fromLatin1(m_documento.campo)).toString().trimmed(), cdReferencia.trimmed(),
                              vlFatura, DataPgto);
    d.cdReferencia = cdReferencia.trimmed();
    d.vlFatura = vlFatura;
    d.dtVencimento = dtVencimento;
    d.DataPgto = DataPgto;
    // With the label "da OS: " and document 1234, the receipt reads "da OS: 1234".
    d.rcContrato = m_documento.recibo + TextoCampo(m_documento.campo);
    d.rcNome = TextoCampo("nmPessoa");
    auto &f = FabricaAutenticacao();
    // The shared function can be replaced with an empty one, and calling an empty std::function
    // throws; the test turns that case into no authentication step.
    if (f)
        f(this, d);
}

} // namespace cashdesk
