/*
 * Builds the one-line event text that says which contract fields differ between two snapshots of
 * values. The snapshots are compared field by field in a fixed order, and each difference appends
 * its caption to one shared string. That string then decides the result: empty gives the fixed
 * "nothing changed" sentence, otherwise the captions follow a prefix. Nothing is stored between
 * calls, so the text depends on the arguments alone.
 */
#include "contracts/form/DescricaoAlteracao.h"

// Only captions are reported, not the old or new values, and every test is a plain inequality, so
// swapping `a` and `n` gives the same text.
QString MontaDescricaoAlteracao(const TValoresContrato &a, const TValoresContrato &n,
                                const QString &JustificaAlteracaoAdesao)
{
    QString texto;
    // Captures `texto` by reference so that all calls add to the same string; the order of the
    // calls is therefore the order of the captions in the event. Each caption must bring its own
    // leading ", ", because the final step cuts exactly two characters from the front.
    auto item = [&texto](bool mudou, const QString &rotulo) {
        if (mudou)
            texto += rotulo;
    };
    item(a.cdContrato != n.cdContrato, QStringLiteral(", Nº do Contrato"));
    item(a.idTipoContrato != n.idTipoContrato, QStringLiteral(", Tipo de Contrato"));
    item(a.ddVencimento != n.ddVencimento, QStringLiteral(", Vencimento"));
    item(a.idStatus != n.idStatus, QStringLiteral(", Status"));
    item(a.idFilial != n.idFilial, QStringLiteral(", Filial"));
    item(a.idFuncionario != n.idFuncionario, QStringLiteral(", Funcionário"));
    // Negative ids and 0 count as the same "no collector": going from -1 to 0 adds nothing, while
    // -1 to 7 compares 0 with 7 and adds the caption.
    item(qMax(a.idFuncionarioCobrador, 0) != qMax(n.idFuncionarioCobrador, 0), QStringLiteral(", Funcionário Cobrador"));
    item(a.idMotivoCompra != n.idMotivoCompra, QStringLiteral(", Motivo de Compra"));
    item(a.idUltimaPublicidade != n.idUltimaPublicidade, QStringLiteral(", Última Publicidade"));
    item(a.idConvenio != n.idConvenio, QStringLiteral(", Convênio"));
    item(a.idBanco != n.idBanco, QStringLiteral(", Banco do Boleto"));
    item(a.flCobrarEmCasa != n.flCobrarEmCasa, QStringLiteral(", Cobrar em Casa"));
    item(a.flQuitacaoAnual != n.flQuitacaoAnual, QStringLiteral(", Quitação Anual"));
    item(a.flBoletoPorEmail != n.flBoletoPorEmail, QStringLiteral(", Enviar boletos por e-mail"));
    // Each payment kind is compared on its own: boleto to debit names both.
    item((a.nnTipoPagamento == 0) != (n.nnTipoPagamento == 0), QStringLiteral(", Pagamento via boleto"));
    // Going from 1 to 2 changes this test and the next but not the boleto one, giving ", Pagamento
    // via débito, Pagamento via Recorrência".
    item((a.nnTipoPagamento == 1) != (n.nnTipoPagamento == 1), QStringLiteral(", Pagamento via débito"));
    item((a.nnTipoPagamento == 2) != (n.nnTipoPagamento == 2), QStringLiteral(", Pagamento via Recorrência"));
    item(a.nnAssinaturaEletronica != n.nnAssinaturaEletronica, QStringLiteral(", Assinatura Eletrônica"));
    item(a.flNaoExibeNoRelatorioG36 != n.flNaoExibeNoRelatorioG36, QStringLiteral(", Não exibir no Relatório G36"));
    item(a.flCarenciaZero != n.flCarenciaZero, QStringLiteral(", Carência Zero pro Dependente"));
    item(a.flCoberturaImediata != n.flCoberturaImediata, QStringLiteral(", Cobertura Imediata pro Dependente"));
    // The justification is joined as typed and reaches the text only when the adhesion date
    // differs; the caption's trailing space separates the two.
    item(a.dtAdesao != n.dtAdesao, QStringLiteral(", Adesão ") + JustificaAlteracaoAdesao);
    item(a.dtCarencia != n.dtCarencia, QStringLiteral(", Carência"));
    item(a.PFNascimento != n.PFNascimento, QStringLiteral(", Nascimento"));
    item(a.PFFalecimento != n.PFFalecimento, QStringLiteral(", Falecimento"));
    item(a.PFNome != n.PFNome, QStringLiteral(", Nome da Pessoa Física"));
    item(a.PFCPF != n.PFCPF, QStringLiteral(", CPF"));
    item(a.PFRG != n.PFRG, QStringLiteral(", RG"));
    item(a.PFSexo != n.PFSexo, QStringLiteral(", Sexo"));
    item(a.PFEstadoCivil != n.PFEstadoCivil, QStringLiteral(", Estado Civil"));
    item(a.PFApelido != n.PFApelido, QStringLiteral(", Apelido"));
    item(a.PFNaturalidade != n.PFNaturalidade, QStringLiteral(", Naturalidade"));
    item(a.PFEstado != n.PFEstado, QStringLiteral(", Estado (onde nasceu)"));
    item(a.PFTelefones != n.PFTelefones, QStringLiteral(", Telefones"));
    item(a.PFReligiao != n.PFReligiao, QStringLiteral(", Religião"));
    item(a.PFProfissao != n.PFProfissao, QStringLiteral(", Profissão"));
    item(a.PFEmail != n.PFEmail, QStringLiteral(", E-mail"));
    // Residence and billing are compared independently, so the same new street on both sides
    // yields two captions, told apart by their endings.
    item(a.dsLogradouroRes != n.dsLogradouroRes, QStringLiteral(", End. de Residência"));
    item(a.nnEnderecoRes != n.nnEnderecoRes, QStringLiteral(", Nº End. Resid."));
    item(a.dsComplementoRes != n.dsComplementoRes, QStringLiteral(", Compl. Resid."));
    item(a.nmBairroRes != n.nmBairroRes, QStringLiteral(", Bairro Resid."));
    item(a.nmCidadeRes != n.nmCidadeRes, QStringLiteral(", Cidade Resid."));
    item(a.sgEstadoRes != n.sgEstadoRes, QStringLiteral(", Estado Resid."));
    item(a.cdCEPRes != n.cdCEPRes, QStringLiteral(", CEP Resid."));
    item(a.dsLogradouroCob != n.dsLogradouroCob, QStringLiteral(", End. de Cobrança"));
    item(a.nnEnderecoCob != n.nnEnderecoCob, QStringLiteral(", Nº End. Cob."));
    item(a.dsComplementoCob != n.dsComplementoCob, QStringLiteral(", Compl. Cob."));
    item(a.nmBairroCob != n.nmBairroCob, QStringLiteral(", Bairro Cob."));
    item(a.nmCidadeCob != n.nmCidadeCob, QStringLiteral(", Cidade Cob."));
    item(a.sgEstadoCob != n.sgEstadoCob, QStringLiteral(", Estado Cob."));
    item(a.cdCEPCob != n.cdCEPCob, QStringLiteral(", CEP Cob."));
    // Every caption is non-empty, so an empty string here means that no comparison found a
    // difference.
    if (texto.isEmpty())
        return QStringLiteral("Não foram detectadas informações alteradas.");
    // Drops the first caption's separator: ", Status, CPF" becomes "Alterações: Status, CPF".
    return QStringLiteral("Alterações: ") + texto.mid(2);
}
