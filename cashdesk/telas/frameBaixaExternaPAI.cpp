/*
 * Builds the common skeleton of a settlement frame and the steps its subclasses repeat: header and
 * details forms, list rows, the settlement's error handling and the authentication record. A
 * subclass adds its labels in its constructor, then calls IniciaExibicao before loading a debtor.
 * It opens its own queries, and the row helpers read whichever record the cursor is on.
 * IDPrincipal, set on display, is the key used to read the open list again after a partial
 * failure.
 */
#include "cashdesk/telas/frameBaixaExternaPAI.h"

#include "cashdesk/telas/frameBaixaExterna.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

TframeBaixaExternaPAI::TframeBaixaExternaPAI(const char *nome, const QString &tipoDeFatura, QWidget *parent) : TframeBaixaPAI(parent)
{
    setObjectName(QString::fromLatin1(nome));
    lblTipoDeFatura->setText(tipoDeFatura);
    Cabecalho = new QFormLayout;
    // Index 1 places the header just after the first item of the base layout. Both casts rely on
    // the base class having given the frame and tbsDetalhes a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, Cabecalho);
    Detalhes = new QFormLayout;
    static_cast<QVBoxLayout *>(tbsDetalhes->layout())->addLayout(Detalhes);
}

void TframeBaixaExternaPAI::CabecalhoDoContrato(QLabel *&contrato, QLabel *&data, QLabel *&cliente, QLabel *&cpf, QLabel *&rg)
{
    contrato = RotuloDeDados(this, Cabecalho, QStringLiteral("Contrato:"), "lblCdContrato");
    data = RotuloDeDados(this, Cabecalho, QStringLiteral("Data Contrato"), "lblDtContrato");
    cliente = RotuloDeDados(this, Cabecalho, QStringLiteral("Cliente:"), "lblNmCliente");
    cpf = RotuloDeDados(this, Cabecalho, QStringLiteral("CPF Cliente:"), "lblCdCPF");
    rg = RotuloDeDados(this, Cabecalho, QStringLiteral("RG Cliente:"), "lblCdRG");
}

void TframeBaixaExternaPAI::TipoEmNegrito(const QString &estilo)
{
    QFont f = lblTipoDeFatura->font();
    f.setBold(true);
    lblTipoDeFatura->setFont(f);
    lblTipoDeFatura->setStyleSheet(estilo);
}

void TframeBaixaExternaPAI::DetalhesDaPessoa(QLabel *&adesao, QLabel *&cpf, const char *nomeCpf, QLabel *&rg,
                                             const char *nomeRg, QLabel *&telefones, QLabel *&nascimento)
{
    adesao = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Adesão:"), "lblDtAdesao");
    cpf = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("CPF:"), nomeCpf);
    rg = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("RG:"), nomeRg);
    telefones = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Telefones:"), "lblCdTelefones");
    nascimento = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Nascimento:"), "lblDtNascimento");
}

void TframeBaixaExternaPAI::IniciaExibicao(int ID)
{
    PermiteFaturaAnteriorAberta = false;
    {
        // A slot on the page change would otherwise run while IDPrincipal still holds the previous
        // debtor's key.
        QSignalBlocker b(pgcFaturas);
        pgcFaturas->setCurrentWidget(tbsFaturasAbertas);
    }
    IDPrincipal = ID;
}

QTreeWidgetItem *TframeBaixaExternaPAI::NovaLinhaAberta()
{
    auto *item = new QTreeWidgetItem(lsvFaturasAbertas);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The flag alone draws no check box; Qt shows one only after a check state has been set.
    item->setCheckState(0, Qt::Unchecked);
    item->setText(0, qryFaturasAbertas->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed());
    // The key travels hidden in column 0, so a ticked row can be traced to its record without
    // parsing visible text.
    item->setData(0, Qt::UserRole, qryFaturasAbertas->fieldByName(QStringLiteral("idFatura")).asInteger());
    return item;
}

void TframeBaixaExternaPAI::PreencheAbertas(const std::function<void(QTreeWidgetItem *item)> &linha)
{
    // The rows are already in the tree when their texts are set, so each setText would emit
    // itemChanged. The block also covers what `linha` writes, and the view still repaints because
    // the model's own signals are not blocked.
    QSignalBlocker b(lsvFaturasAbertas);
    lsvFaturasAbertas->clear();
    for (qryFaturasAbertas->first(); !qryFaturasAbertas->eof(); qryFaturasAbertas->next())
        linha(NovaLinhaAberta());
}

QTreeWidgetItem *TframeBaixaExternaPAI::NovaLinhaPaga()
{
    auto *item = new QTreeWidgetItem(lsvFaturasPagas);
    item->setText(0, qryFaturasPagas->fieldByName(QStringLiteral("cdReferencia")).asString().trimmed());
    item->setData(0, Qt::UserRole, qryFaturasPagas->fieldByName(QStringLiteral("idFatura")).asInteger());
    return item;
}

void TframeBaixaExternaPAI::HabilitaBaixa(const QString &semFaturas)
{
    if (!FormBaixa)
        return;
    if (lsvFaturasAbertas->topLevelItemCount() > 0) {
        FormBaixa->btnBaixar()->setEnabled(true);
    } else {
        Local->MSG_OK(semFaturas);
        FormBaixa->btnBaixar()->setEnabled(false);
    }
}

void TframeBaixaExternaPAI::ExecutaBaixa(const std::function<void()> &baixa, const std::function<bool()> &algumaBaixada)
{
    // Success clears the screen through FormBaixa, which must be set by then. After a failure the
    // screen stays, and the list is reloaded only if something was settled, so that otherwise the
    // ticks survive for another try.
    try {
        baixa();
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        if (algumaBaixada())
            MontaFaturasAbertas(IDPrincipal);
        return;
    }
    FormBaixa->LimpaTela();
}

void TframeBaixaExternaPAI::AutenticaParcela(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia, const QDate &dtVencimento,
                                             const QDateTime &DataPgto, const QStringList &campos, const QString &rcContrato,
                                             const QString &rcNome, bool rcLoteamento)
{
    DadosDaAutenticacao d;
    d.idFatura = idFatura;
    d.campos = campos;
    d.cdReferencia = cdReferencia;
    d.vlFatura = vlFatura;
    d.dtVencimento = dtVencimento;
    d.DataPgto = DataPgto;
    d.rcContrato = rcContrato;
    d.rcNome = rcNome;
    d.rcLoteamento = rcLoteamento;
    AutenticaFrameExterno(this, d);
}

} // namespace cashdesk
